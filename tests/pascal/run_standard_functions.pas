// abs and sqr keep the type of their argument; sqrt gives a real; odd tests an integer.
var a: integer; x: real;
begin
  a := -7; x := -2.25;
  writeln(abs(a), ' ', abs(x):0:2, ' ', sqr(a), ' ', sqr(x):0:4, ' ', sqr(a) + 1);
  a := 16;
  writeln(sqrt(a):0:3, ' ', sqrt(a) + a:0:1);
  x := 2;
  writeln(sqrt(x), ' ', sqrt(x):0:6, ' ', sqrt(x) * sqrt(x) > 2);
  a := -3;
  writeln(odd(a), ' ', odd(a + 3), ' ', odd(a * 2 + 1));
  writeln(trunc(x * 1.75), ' ', round(sqrt(x) * 100));
end.
