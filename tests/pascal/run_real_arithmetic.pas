// / always gives a real; integers mix into real expressions and may be assigned to reals.
var a, b: integer; x, y: real; v: array[1..3] of real;
begin
  a := 6; b := 3;
  x := a / b;
  writeln(x);
  x := a;
  y := x / 4;
  writeln(y:0:3);
  y := a + 0.25 * b;
  writeln(y:0:2);
  writeln(a / b = 2, ' ', x > 5.5, ' ', -x < a);
  v[1] := 1.5; v[2] := -0.25;
  v[3] := v[1] * v[2];
  writeln(v[3]:0:4, ' ', v[1] + v[2] + v[3]:0:4);
end.
