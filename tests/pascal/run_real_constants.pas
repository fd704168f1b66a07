// A real compared with a real constant that a double does not hold exactly (0.1, -0.3, a
// constant of const) meets the constant in extended precision, as in Free Pascal: x := 0.1 then
// x = 0.1 is FALSE; arithmetic with such a constant is in extended precision too (i * 0.1 > 0.3
// is FALSE for i = 3), and so are pi (extended) and the real functions of such values. Constants
// a double holds (0.5, 2.25) compare as they are.
const Eps = 0.1;
var x, y: real; i: integer;
begin
  x := 0.1;
  writeln(x = 0.1, ' ', x <> 0.1, ' ', x < 0.1, ' ', x > 0.1, ' ', 0.1 = x, ' ', x = Eps);
  y := -0.3;
  writeln(y = -0.3, ' ', y < -0.3, ' ', y >= -0.3);
  x := 0.5;
  writeln(x = 0.5, ' ', x = 1 / 2, ' ', x <= 0.25 + 0.25);
  x := 1.5;
  writeln(x * x > 2.25, ' ', x * x = 2.25);
  i := 3;
  writeln(i = 3.0, ' ', i / 10 = 0.3);
  x := 0.7;
  writeln(x >= 0.7, ' ', x <= 0.7);
  i := 3;
  writeln(i * 0.1 > 0.3, ' ', i * 0.1 = 0.3, ' ', i / 10 = 0.3);
  x := i * 0.1;
  writeln(x = 0.3, ' ', x:0:20);
  y := 0.1 + 0.2;
  writeln(y = 0.3, ' ', y:0:20, ' ', 0.1 + 0.2 = 0.3);
  x := 1 / 3;
  writeln(x = 1 / 3, ' ', x * 3 = 1, ' ', x - 0.1 > 0.2333);
  x := 2.7;
  writeln(-0.1 * x < -0.27);
  x := pi;
  writeln(x = pi, ' ', x < pi, ' ', 2 * pi * 1.5:0:10, ' ', pi / 2 = x / 2);
  x := sin(pi);
  writeln(x:0:20, ' ', sqrt(0.1) = sqrt(x * 0 + 0.1))
end.
