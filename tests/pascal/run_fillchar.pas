// fillchar(v, sizeof(v), b) clears an array in one step, as olympiad programs do: each cell
// gets what its bytes b make in Free Pascal (-1 from 255 in an integer, 255 in a byte).
type TEdge = record len: integer; used: boolean; mark: char; end;
var
  a: array[1..4] of integer;
  seen: array[0..2, 0..2] of boolean;
  e: array[1..2] of TEdge;
  big: array[1..2] of int64;
  small: array[1..2] of byte;
  i: integer;
begin
  fillchar(a, sizeof(a), 0);
  inc(a[2], 5);
  fillchar(seen, sizeof(seen), true);
  seen[1, 1] := false;
  fillchar(e, sizeof(e), 0);
  fillchar(big, sizeof(big), $7F);
  fillchar(small, sizeof(small), 255);
  for i := 1 to 4 do
    write(a[i], ' ');
  writeln(seen[0, 0], ' ', seen[1, 1], ' ', e[2].len, ' ', e[2].used, ' ', ord(e[1].mark));
  writeln(big[1], ' ', small[2]);
  fillchar(a, sizeof(a), 255);
  writeln(a[4]);
end.
