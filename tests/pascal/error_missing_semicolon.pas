// expect error 5:9 ;
// A statement not ended by ';': the message points just past it, not at the next line.
var a, b: integer;
begin
  a := 1
  b := 2;
  writeln(a + b);
end.
