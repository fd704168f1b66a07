var a: integer;
begin
  a := 2;
  writeln(a)
end.
// Старая версия, оставлена для сравнения:
  writeln(a * 2) { «удвоение»
end.
