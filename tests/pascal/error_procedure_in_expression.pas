// expect error 9:8 Процедура «Show» не возвращает значения
// A procedure used where a value is needed.
var a: integer;
procedure Show(x: integer);
begin
  writeln(x);
end;
begin
  a := Show(4);
end.
