// Operands of real arithmetic and comparisons are worked out in Free Pascal's order: the side
// that needs more registers first, so f(1) - f(2) * f(3) calls f(2), f(3), then f(1); equal
// sides, and integer arithmetic, go left to right.
var x, r: real;

function F(n: integer): real;
begin
  write('f', n, ' ');
  x := x + 1;
  F := n
end;

function G(n: integer): integer;
begin
  write('g', n, ' ');
  G := n
end;

begin
  x := 0;
  r := F(1) - F(2) * F(3); writeln(r:0:1);
  r := F(1) * F(2) + F(3) * F(4); writeln(r:0:1);
  r := F(1) - (F(2) - F(3)); writeln(r:0:1);
  r := F(1) * F(2) - F(3) * F(4) * F(5); writeln(r:0:1);
  r := (F(1) - F(2)) * F(3); writeln(r:0:1);
  r := F(1) - F(2) * 0.1; writeln(r:0:3);
  r := F(1) - (F(2) + 1); writeln(r:0:1);
  r := G(1) - F(2) * F(3); writeln(r:0:1);
  r := F(1) - G(2) * G(3); writeln(r:0:1);
  r := G(1) - G(2) * G(3); writeln(r:0:1);
  r := F(1) - sqr(F(2)); writeln(r:0:1);
  r := F(1) - sin(F(2) * F(3)); writeln(r:0:3);
  r := -F(1) - F(2) * F(3); writeln(r:0:1);
  writeln(F(1) < F(2) * F(3));
  r := x - F(2) * F(3); writeln(r:0:1)
end.
