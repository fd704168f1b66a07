// random(n) with the seed fixed: Free Pascal's own sequence, each value from 0 to n - 1.
var i, k: integer; a: array[1..6] of integer;
begin
  randomize;
  for i := 1 to 6 do
    a[i] := random(6) + 1;
  for i := 1 to 6 do
    write(a[i], ' ');
  writeln;
  k := 0;
  for i := 1 to 5 do
    k := k + random(1);
  writeln(k, ' ', random(1000), ' ', random(1000000000), ' ', random(2));
end.
