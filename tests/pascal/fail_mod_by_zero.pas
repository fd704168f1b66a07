// expect runtime error 7:3
// mod by zero.
var a, b: integer;
begin
  a := 10; b := 0;
  writeln(a mod 3);
  writeln(a mod b);
end.
