// Arrays of arrays, written out or of a declared row type, are two-dimensional arrays.
type TRow = array[1..4] of integer;
  TGrid = array[1..3] of TRow;
var m: array[1..2] of array[0..2] of real; g: TGrid; i, j, s: integer;
  c: array['a'..'c'] of array[1..2] of char;
  t: array[1..2] of array[1..2] of integer = ((1, 2), (3, 4));
begin
  for i := 1 to 3 do
    for j := 1 to 4 do
      g[i][j] := i * 10 + j;
  s := 0;
  for i := 1 to 3 do
    s := s + g[i, 4];
  writeln(s, ' ', g[2][3], ' ', high(g), ' ', high(g[1]), ' ', length(g[3]));
  m[2][0] := 1.5; m[1, 2] := m[2, 0] * 2;
  writeln(m[1][2]:0:1);
  c['b'][2] := 'z'; writeln(c['b', 2]);
  writeln(t[2][1] + t[1][2]);
end.
