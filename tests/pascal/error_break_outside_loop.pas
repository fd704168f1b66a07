// expect error 7:5 можно писать только внутри цикла (for, while, repeat) той же процедуры
// break leaves a loop; a procedure called from a loop has none of its own.
procedure Check(i: integer);
begin
  writeln(i);
  if i = 3 then
    break
end;

var i: integer;
begin
  for i := 1 to 5 do
    Check(i)
end.
