// expect error 7:4 .
// The final end has no dot after it.
var a: integer;
begin
  a := 5;
  writeln(a);
end
