// Arrays of arrays: SetLength(m, n, k), rows of their own lengths by SetLength(m[i], k),
// m[i, j] and m[i][j], length and high of a row, a var parameter, b := a and fewer rows.
program Matrix;
type
  TMatrix = array of array of integer;
var
  m, t: TMatrix;
  j: array of array of string;
  i, k, n: integer;

procedure Fill(var x: TMatrix);
var
  a, b: integer;
begin
  for a := 0 to high(x) do
    for b := 0 to high(x[a]) do
      x[a][b] := a * 10 + b;
end;

begin
  n := 3;
  SetLength(m, n, 4);
  writeln(length(m), ' ', length(m[0]), ' ', high(m[2]), ' ', m[1, 2]);
  Fill(m);
  for i := 0 to high(m) do
  begin
    for k := 0 to high(m[i]) do
      write(m[i, k]:3);
    writeln;
  end;
  SetLength(j, 2);
  SetLength(j[0], 1);
  SetLength(j[1], 3);
  j[1][2] := 'x';
  writeln(length(j[0]), length(j[1]), ' [', j[1, 2], '][', j[0][0], ']');
  t := m;
  t[0, 0] := 99;
  SetLength(t, 4);
  writeln(length(t), ' ', length(t[3]), ' ', t[0][0], ' ', t[2][3]);
  SetLength(m, 2, 2);
  writeln(m[1, 1], ' ', length(m[1]));
end.
