// Bounds below zero: a[-3] is the first cell; an array may lie entirely below zero.
var a: array[-3..3] of integer; b: array[-10..-8] of integer; i: integer;
begin
  for i := -3 to 3 do
    a[i] := i * i * i;
  for i := 3 downto -3 do
    write(a[i], ' ');
  writeln;
  b[-10] := 1; b[-9] := 2;
  b[-8] := b[-10] + b[-9];
  writeln(b[-8], ' ', a[-3] + a[3], ' ', a[-1]);
end.
