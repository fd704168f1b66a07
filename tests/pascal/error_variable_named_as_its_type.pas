// expect error 4:24 Переменная «WORD» объявлена через тип «word» — то же имя (большие и малые буквы не различаются): в Free Pascal «word» здесь уже означает саму эту переменную. Выберите другое имя.
// A variable may be called word (a string, say), but not be declared with the type word.
var
  WORD: array[1..2] of word;
  word2: string;
begin
  word2 := 'ok';
  writeln(word2);
end.
