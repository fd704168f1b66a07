// expect error 4:11 «IntToStr» — функция модуля sysutils: добавьте после заголовка программы строку «uses sysutils;»
var n: integer;
begin
  writeln(IntToStr(n));
end.
