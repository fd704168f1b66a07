// expect runtime error 7:3
// div by zero.
var a, b: integer;
begin
  a := 10; b := 0;
  writeln(a div 3);
  a := a div b;
end.
