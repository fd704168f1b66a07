// A 2-D array with different bounds on each index; every cell is its own.
var m: array[0..2, -1..2] of integer; i, j, s: integer;
begin
  for i := 0 to 2 do
    for j := -1 to 2 do
      m[i, j] := 10 * i + j;
  for i := 0 to 2 do
  begin
    for j := -1 to 2 do
      write(m[i, j]:4);
    writeln;
  end;
  s := 0;
  for j := -1 to 2 do
    s := s + m[2, j];
  writeln(s, ' ', m[0, -1], ' ', m[2, 2], ' ', m[1, 0]);
end.
