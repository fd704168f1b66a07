// expect error 4:13 Имя файла в assign — строка
var f: text;
begin
  assign(f, 5);
end.
