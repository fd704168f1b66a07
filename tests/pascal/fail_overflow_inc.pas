// expect runtime error 8:3
// inc past the largest integer.
var a: integer;
begin
  a := 2147483646;
  inc(a);
  writeln(a);
  inc(a);
  writeln(a);
end.
