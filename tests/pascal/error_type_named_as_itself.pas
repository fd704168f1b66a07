// expect error 4:10 Тип «WORD» объявлен через тип «word» — то же имя (большие и малые буквы не различаются): в Free Pascal «word» здесь уже означает сам новый тип. Выберите другое имя.
// A name is known inside its own declaration, so word there is the new type itself.
type
  WORD = word;
begin
end.
