// expect error 6:3 Может быть, имелось в виду «summa»
// A misspelt local variable: the suggestion comes from the routine's own names.
procedure Count(n: integer);
var summa: integer;
begin
  sumam := n;
  writeln(summa);
end;
begin
  Count(1);
end.
