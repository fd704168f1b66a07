// true is not a variable: the assignment must be refused, not run.
var a: integer;
begin
  a := 5;
  true := a > 3;
  writeln(a);
end.
