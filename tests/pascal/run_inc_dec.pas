// inc and dec, with and without a step, on variables and on array cells.
var i, n: integer; a: array[1..3] of integer;
begin
  n := 10;
  inc(n); write(n, ' ');
  inc(n, 5); write(n, ' ');
  dec(n); write(n, ' ');
  dec(n, 20); write(n, ' ');
  inc(n, -3); writeln(n);
  a[1] := 0; a[2] := 0; a[3] := 0;
  i := 2;
  inc(a[i], i * 10);
  dec(a[i + 1]);
  inc(a[1]);
  writeln(a[1], ' ', a[2], ' ', a[3]);
end.
