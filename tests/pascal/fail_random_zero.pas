// expect runtime error 9:3 (not in FPC)
// random(n) needs n of 1 or more (Free Pascal gives 0 for random(0)).
var n, k: integer;
begin
  n := 3;
  k := random(n);
  writeln(k < 3);
  n := n - 3;
  k := random(n);
  writeln(k);
end.
