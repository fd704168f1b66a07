// Free Pascal's real types beside double: a constant a single does not hold exactly, pi, the
// standard functions that give extended, random, a function of a constant or of an integer, and
// arithmetic with any of them are worked out in extended precision and printed with 21 digits;
// a constant a single holds exactly prints in single's form; with a double it is double.
uses math;
var
  a, b, x: real;
  i: integer;
begin
  a := 3.3;
  b := 1.7;
  i := 7;
  writeln(0.1);
  writeln(pi);
  writeln(exp(1));
  writeln(sin(a) * b);
  writeln(exp(a) * b - exp(b) * a);
  writeln(ln(a) / ln(b));
  writeln(arctan(a) * 4 + cos(b) * cos(b));
  writeln(a * 0.1);
  writeln(a * 2);
  writeln(i / 3);
  writeln(sqrt(a), ' ', sqrt(i), ' ', sqrt(2));
  writeln(abs(-a), ' ', abs(0.1), ' ', sqr(0.5));
  writeln(frac(a), ' ', int(a));
  writeln(0.5, ' ', -0.5, ' ', 1e10, ' ', a * 0.5, ' ', 0.5 + 0.1);
  writeln(16777217.0);
  writeln(a * a * 0.1 + i);
  writeln(exp(a):10:4, ' ', ln(a):8:2, ' ', exp(a):0:15);
  x := 0.47 * exp(1 + a);
  writeln(x);
  writeln(power(2, 0.5), ' ', power(a, 2), ' ', tan(a));
  writeln(log10(a), ' ', log2(i), ' ', max(a, 0.1));
  writeln(random < 1);
  writeln(0.1 = 0.1, ' ', x = 0.47 * exp(1 + a));
end.
