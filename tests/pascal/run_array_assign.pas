// b := a copies a whole array, as Free Pascal does, between arrays of the same bounds and
// elements: keeping the previous row of a table, a copy made inside a procedure.
type TRow = array[1..4] of integer;
var prev, cur: TRow; grid, saved: array[1..2, 1..2] of char; i, step: integer;

procedure Keep(var into: TRow; const from: TRow);
begin
  into := from;
end;

begin
  for i := 1 to 4 do
    cur[i] := 1;
  for step := 1 to 3 do
  begin
    prev := cur;
    for i := 2 to 4 do
      cur[i] := prev[i - 1] + prev[i];
  end;
  for i := 1 to 4 do
    write(cur[i], ' ');
  writeln;
  Keep(prev, cur);
  cur[1] := 0;
  writeln(prev[1], ' ', cur[1]);
  grid[1, 1] := 'a'; grid[1, 2] := 'b'; grid[2, 1] := 'c'; grid[2, 2] := 'd';
  saved := grid;
  grid[2, 2] := '?';
  writeln(saved[2, 2], grid[2, 2]);
end.
