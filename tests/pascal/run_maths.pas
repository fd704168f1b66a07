// sin, cos, arctan, exp, ln, frac, int, pi, maxint, random without an argument (a real, from
// Free Pascal's generator), random(n) after it, and +=, -=, *=, /= as Free Pascal accepts them.
var x: real; i: integer;
begin
  randomize;
  x := random;
  writeln(x:0:15);
  writeln(random(10));
  writeln(random:0:15);
  writeln(maxint);
  x := pi; writeln(x);
  writeln(sin(1):0:15, ' ', cos(2.5):0:15, ' ', arctan(1):0:15, ' ', exp(1):0:15, ' ', ln(10):0:15);
  x := sin(0.5); writeln(x); x := ln(2); writeln(x); x := exp(2); writeln(x); x := arctan(3); writeln(x);
  writeln(frac(-2.75):0:3, ' ', int(-2.75):0:3, ' ', frac(7):0:2, ' ', int(7):0:1);
  i := 5; i += 3; i -= 1; i *= 2; writeln(i);
  x := 10; x /= 4; x += i; writeln(x:0:2);
end.
