// expect runtime error 7:1 Функция «Sign» закончилась, не получив значения (not in FPC)
// A function that reaches its end without a result on some path: an error at its end.
function Sign(x: integer): integer;
begin
  if x > 0 then Sign := 1;
  if x < 0 then Sign := -1;
end;
begin
  writeln(Sign(5));
  writeln(Sign(0));
end.
