// and, or, xor and not work bit by bit on integers; xor on booleans is "not equal".
var a, b: integer; p, q: boolean;
begin
  a := 12; b := 10;
  writeln(a and b, ' ', a or b, ' ', a xor b, ' ', not a);
  a := -1;
  writeln(a and 255, ' ', a xor b, ' ', not a);
  a := 7; b := 9;
  a := a xor b; b := a xor b; a := a xor b;
  writeln(a, ' ', b);
  p := true; q := true;
  write(p xor q, ' ');
  q := false;
  writeln(p xor q, ' ', q xor q, ' ', q xor p);
end.
