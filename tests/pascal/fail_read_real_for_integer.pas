// expect runtime error 7:3
// A number with a fraction read into an integer.
var a, b: integer;
begin
  read(a);
  writeln(a);
  read(b);
  writeln(b);
end.
