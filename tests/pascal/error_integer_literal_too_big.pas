// expect error 5:8
// A number too big for any integer.
var a: integer;
begin
  a := 99999999999999999999;
  writeln(a);
end.
