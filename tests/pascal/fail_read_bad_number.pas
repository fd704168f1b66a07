// expect runtime error 7:3
// A word where a number should be in the input.
var a, b: integer;
begin
  read(a);
  writeln(a);
  read(b);
  writeln(b);
end.
