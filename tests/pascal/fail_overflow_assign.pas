// expect runtime error 7:3
// The sum is fine in 64 bits but does not fit the integer it is stored in.
var a, b, c: integer;
begin
  a := 2000000000; b := 2000000000;
  writeln((a + b) div 2);
  c := a + b;
  writeln(c);
end.
