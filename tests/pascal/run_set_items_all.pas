// Every item of a set after in is worked out, from the last to the first as Free Pascal builds
// the set (a range's upper end first), even when one already built holds the value; under {$R-} an item beyond
// 0 … 255 keeps its low byte.
var x, k: integer;

function F(n: integer): integer;
begin
  write('f', n, ' ');
  F := n
end;

begin
  x := 1;
  writeln(x in [F(1), F(2), 5, F(3)]);
  writeln(3 in [F(5)..F(6), F(3)]); { found at the first built: the rest still built }
  writeln(300 in [1..5], ' ', -1 in [0..3]);
  k := 300;
  {$R-}
  writeln(44 in [1, k], ' ', 1 in [k..301])
end.
