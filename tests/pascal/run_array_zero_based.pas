// An array from 0: a[0] is an ordinary cell (prefix sums here).
var a, s: array[0..5] of integer; i: integer;
begin
  for i := 0 to 5 do
    a[i] := i * i;
  s[0] := a[0];
  for i := 1 to 5 do
    s[i] := s[i - 1] + a[i];
  for i := 0 to 5 do
    write(s[i], ' ');
  writeln;
  writeln(a[0], ' ', s[5]);
end.
