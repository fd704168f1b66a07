// expect error 9:9 Параметр «x» процедуры «Twice» — var-параметр типа int64, а «n» — integer: у var-параметра тип должен совпадать.
// A var parameter of int64 would store into an integer what it cannot hold.
var n: integer;
procedure Twice(var x: int64);
begin
  x := x * 2;
end;
begin
  Twice(n);
end.
