// expect error 7:14 sumam
// A misspelt name of a declared variable.
var summa, i: integer;
begin
  summa := 0;
  for i := 1 to 5 do
    summa := sumam + i;
  writeln(summa);
end.
