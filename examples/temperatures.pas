{ Задание: по температурам за неделю найти среднюю температуру и дни, когда было теплее. }
program Temperatures;
var
  t: array[1..7] of real;
  s, average: real;
  i: integer;
begin
  t[1] := -2.5;
  t[2] := 0.5;
  t[3] := 3;
  t[4] := 4.5;
  t[5] := 1.5;
  t[6] := -1.5;
  t[7] := 2;
  s := 0;
  for i := 1 to 7 do
    s := s + t[i];
  average := s / 7;
  writeln('Средняя температура: ', average:0:2);
  { Выводим номера дней, в которые было теплее среднего }
  write('Теплее среднего в дни:');
  for i := 1 to 7 do
    if t[i] > average then
      write(' ', i);
  writeln;
end.
