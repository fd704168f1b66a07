// expect runtime error 6:5 Каждый fillchar записывает все ячейки переменной (not in FPC)
// Clearing a big array in every pass writes more values than a run can record.
var a: array[1..90000] of integer; i: integer;
begin
  for i := 1 to 300 do
    fillchar(a, sizeof(a), 0);
  writeln(a[5]);
end.
