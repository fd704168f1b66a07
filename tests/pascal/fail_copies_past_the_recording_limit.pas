// expect runtime error 16:25 Выполнение слишком велико, чтобы его записать: больше 25000000 (not in FPC)
// The same array passed by value again and again is kept once in the recording, but every step
// still holds its copy, and the trace and the table list it for each: the limit counts them all.
type
  TArr = array[1..30000] of integer;
var
  a: TArr;
  i, s: integer;
function First(x: TArr): integer;
begin
  First := x[1]
end;
begin
  for i := 1 to 30000 do a[i] := i;
  s := 0;
  for i := 1 to 1000 do s := s + First(a);
  writeln(s)
end.
