// A real written without a width, or with a width only, is in the exponent form.
var x: real; a, b: integer;
begin
  x := 2.5;
  writeln(x);
  writeln(x:12);
  writeln(x:9);
  writeln(x:1);
  x := -1.5;
  writeln(x);
  writeln(x:12);
  x := 0;
  writeln(x);
  a := 1; b := 3;
  x := a / b;
  writeln(x);
  x := 123456.789;
  writeln(x, x:15);
  x := 0.00001;
  writeln(x);
  x := 100;
  writeln('[', x:10, ']');
end.
