// expect runtime error 6:1 Функция «Nothing» закончилась, не получив значения: задайте её массиву длину, SetLength(Nothing, n) (или SetLength(Result, n)), на каждом пути до её конца.
// (not in FPC) There a function's array starts as whatever the place of its result held.
type TInts = array of integer;
function Nothing: TInts;
begin
end;
var a: TInts;
begin
  a := Nothing;
  writeln(length(a));
end.
