// while tests before each pass (so maybe none); repeat tests after (so at least one).
var a, b, n, s: integer;
begin
  a := 84; b := 36;
  while a <> b do
    if a > b then a := a - b else b := b - a;
  writeln(a);
  n := 0;
  while n > 0 do
    n := n - 1;
  writeln(n);
  s := 0;
  repeat
    s := s + 1
  until true;
  writeln(s);
  n := 12345; s := 0;
  repeat
    s := s + n mod 10;
    n := n div 10;
  until n = 0;
  writeln(s);
end.
