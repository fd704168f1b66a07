// Sums are worked out in 64 bits, as Free Pascal does on x86_64: {$R-} lets a store into an
// integer keep longint's bits (whatever {$Q} says), and {$Q-} lets a sum past 64 bits wrap.
var
  x: integer;
  y: int64;
begin
  {$R-}
  x := 2147483647;
  x := x + 1;
  writeln(x);
  writeln(x - 1);
  {$Q-}
  y := 9223372036854775807;
  y := y + 1;
  writeln(y);
  y := y * 3;
  writeln(y)
end.
