// 3-D arrays of records indexed by chars, a const parameter of a declared 3-D type, a local one.
type TP = record x: integer; y: real end;
  TBox = array[1..2, 1..2, 'a'..'b'] of TP;
  TCube = array[0..1, 0..1, 0..1] of integer;
var b: TBox; i, j: integer; c: char; cube: TCube;

function Total(const x: TBox): real;
var i, j: integer; c: char;
begin
  Total := 0;
  for i := 1 to 2 do for j := 1 to 2 do for c := 'a' to 'b' do
    Total := Total + x[i, j, c].x + x[i][j][c].y;
end;

procedure Local;
var m: array[1..2, 1..2, 1..2] of string;
begin
  m[2, 2, 2] := 'hi'; m[1][1][1] := m[2][2][2] + '!';
  writeln(m[1, 1, 1], length(m[1, 1, 1]));
end;

begin
  for i := 1 to 2 do for j := 1 to 2 do for c := 'a' to 'b' do begin
    b[i, j, c].x := i + j; b[i][j][c].y := ord(c) / 100 end;
  with b[2, 1, 'b'] do x := 100;
  writeln(Total(b):0:2, ' ', b[2][1]['b'].x);
  Local;
  cube[1, 1, 1] := 5; inc(cube[1][1][1]); writeln(cube[1, 1, 1], high(cube[0, 1]), low(cube[1]));
end.
