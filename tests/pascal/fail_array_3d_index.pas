// expect runtime error 9:3 Индекс вне границ массива: c[2, 1, 4], а третий индекс «c» может быть от 1 до 3.
// The third index is checked against its own bounds, not the cells left in the array.
var c: array[1..2, 0..1, 1..3] of integer; i: integer;
begin
  for i := 1 to 3 do
    c[2, 1, i] := i;
  writeln(c[2, 1, 3]);
  i := 4;
  c[2][1][i] := 0;
end.
