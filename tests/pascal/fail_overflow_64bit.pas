// expect runtime error 7:3
// A product too big even for the 64 bits expressions are worked out in.
var a: integer;
begin
  a := 65536;
  writeln(a * a * a);
  writeln(a * a * a * a);
end.
