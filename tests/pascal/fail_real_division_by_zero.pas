// expect runtime error 7:3
// / by zero, with a real result.
var x, y: real;
begin
  x := 1; y := 0;
  writeln(x / 4:0:2);
  x := x / y;
  writeln(x);
end.
