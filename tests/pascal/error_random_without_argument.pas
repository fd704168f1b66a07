// expect error 5:8 random
// random without an argument (a real from 0 to 1) is not part of this Pascal.
var x: real;
begin
  x := random;
  writeln(x:0:2);
end.
