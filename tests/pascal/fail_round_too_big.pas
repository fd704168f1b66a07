// expect runtime error 7:3
// round of a real outside the integer range, stored in an integer.
var a: integer; x: real;
begin
  x := 1e10;
  writeln(x:0:0);
  a := round(x);
  writeln(a);
end.
