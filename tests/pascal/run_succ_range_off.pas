// Under {$R-} succ and pred of a byte or a subrange keep the bits of the type it is stored in:
// succ of a byte 255 is 0, succ of 10 in 1..10 is 11 (a byte holds it).
var b: byte; r: 1..10; s: shortint;
begin
  b := 255; r := 10; s := -128;
  {$R-}
  writeln(succ(b), ' ', succ(r), ' ', pred(s));
  b := 0;
  writeln(pred(b))
end.
