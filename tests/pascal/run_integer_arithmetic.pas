// + - * div mod on integers; div truncates toward zero and mod takes the sign of the dividend.
var a, b: integer;
begin
  a := 17; b := 5;
  writeln(a + b, ' ', a - b, ' ', a * b, ' ', a div b, ' ', a mod b);
  a := -17;
  writeln(a div b, ' ', a mod b);
  b := -5;
  writeln(a div b, ' ', a mod b);
  a := 17;
  writeln(a div b, ' ', a mod b);
  writeln(-a, ' ', b - (-a), ' ', -a * b);
  a := 0;
  writeln(a div 7, ' ', a mod 7, ' ', 6 div 7, ' ', 7 div 7, ' ', 6 mod 7);
end.
