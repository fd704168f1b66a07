type TCube = array[1..2, 0..1, 1..3] of integer;
  TP = record x: integer; y: real end;
var c: TCube; g: array[1..2] of array['a'..'b', 1..2] of char;
  r: array[1..2, 1..2, 1..2] of TP; i, j, k: integer;
  t: array[1..2, 1..2, 1..2] of integer = (((1, 2), (3, 4)), ((5, 6), (7, 8)));

procedure Fill(var x: TCube; n: integer);
var i, j, k: integer;
begin
  for i := low(x) to high(x) do
    for j := low(x[i]) to high(x[i]) do
      for k := low(x[i, j]) to high(x[i][j]) do
        x[i][j][k] := n * i + j - k;
end;

function Sum(const x: TCube): integer;
var i, j, k: integer;
begin
  Sum := 0;
  for i := 1 to 2 do for j := 0 to 1 do for k := 1 to 3 do Sum := Sum + x[i, j, k];
end;

begin
  Fill(c, 10);
  g[2]['b'][1] := 'z';
  r[2, 1, 2].y := t[2][1][2] / 4;
  with r[1, 2, 1] do x := length(c[1, 0]);
  writeln(Sum(c), ' ', g[2, 'b', 1], ' ', r[2][1][2].y:0:2, ' ', r[1, 2, 1].x);
  i := 3;
  c[2, 1, i + 1] := 0;
end.
