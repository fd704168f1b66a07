// Arrays of three dimensions, written out, of arrays, or of a declared type, indexed both ways.
type TCube = array[1..2, 0..2, 1..3] of integer;
  TPlane = array['a'..'b', 1..2] of char;
var c: TCube; s: array[1..2] of array[1..2, 1..2] of real;
  p: array[1..3] of TPlane; i, j, k, total: integer;
  t: array[1..2, 1..2, 1..2] of integer = (((1, 2), (3, 4)), ((5, 6), (7, 8)));

procedure Fill(var x: TCube);
var i, j, k: integer;
begin
  for i := low(x) to high(x) do
    for j := low(x[i]) to high(x[i]) do
      for k := low(x[i, j]) to high(x[i][j]) do
        x[i][j][k] := i * 100 + j * 10 + k;
end;

function Sum(x: TCube): integer;
var i, j, k: integer;
begin
  Sum := 0;
  for i := 1 to 2 do
    for j := 0 to 2 do
      for k := 1 to 3 do
        Sum := Sum + x[i, j, k];
  x[1, 1, 1] := 0;
end;

begin
  Fill(c);
  total := Sum(c);
  writeln(total, ' ', c[1, 1, 1], ' ', c[2][2][3], ' ', c[2, 0][1]);
  writeln(low(c[1, 2]), ' ', high(c[1]), ' ', length(c[2, 1]), ' ', length(c));
  for i := 1 to 2 do
    for j := 1 to 2 do
      for k := 1 to 2 do
        s[i, j, k] := t[i][j][k] / 2;
  writeln(s[2][1, 2]:0:1, ' ', s[1, 2][1]:0:1);
  p[3]['b'][2] := 'z'; p[1, 'a', 1] := 'y';
  writeln(p[3, 'b', 2], p[1]['a'][1]);
end.
