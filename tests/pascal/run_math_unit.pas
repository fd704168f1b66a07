// uses crt, math: max and min of integers are integers, with a real they are reals; power,
// ceil, floor, log10, log2, tan as Free Pascal's math unit computes them.
uses crt, math;
var a, b: integer; x: real;
begin
  a := 7; b := -3; x := 2.5;
  writeln(max(a, b), ' ', min(a, b), ' ', max(a, x):0:2, ' ', min(b, x):0:2);
  writeln(power(2, 10):0:0, ' ', power(x, 2):0:4, ' ', power(2, 0.5):0:10, ' ', power(-2, 3):0:1);
  writeln(power(0, 3):0:1, ' ', power(5, 0):0:1, ' ', power(2, -2):0:4);
  writeln(ceil(x), ' ', floor(x), ' ', ceil(-x), ' ', floor(-x), ' ', ceil(a), ' ', floor(3.0));
  writeln(log10(1000):0:6, ' ', log2(1024):0:6, ' ', log10(x):0:10, ' ', tan(1):0:10);
  writeln(max(a, b) * 2 + min(1, 2));
end.
