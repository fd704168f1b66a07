// expect error 6:14 end
// The text stops after the last statement, with no final end.
var a: integer;
begin
  a := 5;
  writeln(a);
