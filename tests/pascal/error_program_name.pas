// expect error 5:3 Имя «avg» уже занято: так названа программа («program Avg»)
// A variable named as the program is refused, as Free Pascal refuses a duplicate identifier.
program Avg;
var
  avg: real;
begin
  avg := 2.5;
  writeln(avg:0:1);
end.
