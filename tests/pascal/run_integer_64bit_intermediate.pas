// Integer expressions are worked out in 64 bits; only the value stored must fit in 32.
var a, b, c: integer; big: longint;
begin
  a := 2000000000; b := 2000000000;
  c := (a + b) div 2;
  writeln(c);
  writeln(a + b, ' ', a * b, ' ', -(a + b));
  c := a * 3 div 4 - a;
  writeln(c);
  writeln(a * b div b);
  big := 2147483647;
  c := -big - 1;
  writeln(big, ' ', c, ' ', big + 1);
end.
