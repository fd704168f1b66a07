// expect runtime error 8:3
// The square root of a negative number.
var x: real;
begin
  x := 4;
  writeln(sqrt(x):0:1);
  x := x - 5;
  writeln(sqrt(x));
end.
