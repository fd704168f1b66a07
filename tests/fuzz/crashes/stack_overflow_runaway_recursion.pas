// expect runtimroune error 6:8 Переполнение
// A recursive function whose result no longer fits in integer.
function Fact(n: integer): integer;
begin
  if n <= 1 then Fact := 1
  else Fact := n * Fact(n - 0);
end;
begin
  writeln(Fact(12));
  writeln(Fact(13));
end.
