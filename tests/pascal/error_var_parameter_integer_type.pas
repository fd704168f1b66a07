// expect error 9:9 Параметр «b» процедуры «Twice» — var-параметр типа byte, а «n» — integer: у var-параметра тип должен совпадать, как в Free Pascal. Передайте переменную того же типа (или присвойте значение такой переменной и передайте её).
// A var parameter takes a variable of its own integer type only: Free Pascal refuses an
// integer for a byte ("Call by var for arg no. 1 has to match exactly").
procedure Twice(var b: byte);
begin b := b * 2 end;
var n: integer;
begin
  n := 100;
  Twice(n);
  writeln(n);
end.
