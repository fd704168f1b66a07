// Booleans print as TRUE and FALSE, right-aligned in a width; comparisons give booleans.
var p, q: boolean; a: integer; x: real;
begin
  p := true; q := false;
  writeln(p, ' ', q);
  writeln('[', p:6, '][', q:7, '][', p:2, ']');
  a := 5;
  p := a > 3;
  writeln(p, ' ', a = 5, ' ', a <> 5, ' ', a <= 4, ' ', a >= 5, ' ', a < 5);
  q := not p;
  writeln(q, ' ', p and q, ' ', p or q, ' ', p = q, ' ', p <> q);
  x := 2;
  writeln(x = a - 3, ' ', x < 1.5);
end.
