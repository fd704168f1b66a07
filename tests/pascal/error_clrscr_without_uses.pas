// expect error 5:3 «clrscr» — процедура модуля crt: добавьте после заголовка программы строку «uses crt;».
// clrscr comes from crt, which the program must name.
var a: integer;
begin
  clrscr;
  a := 1;
  writeln(a)
end.
