// expect error 5:3 Параметр «n» функции «Twice» объявлен как const
// A const parameter cannot be changed.
function Twice(const n: integer): integer;
begin
  n := n * 2;
  Twice := n;
end;
begin
  writeln(Twice(3));
end.
