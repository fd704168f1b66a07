// expect error 5:12 pi
// pi is not part of this Pascal.
var x: real;
begin
  x := 2 * pi;
  writeln(x:0:2);
end.
