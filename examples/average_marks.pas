{ Задание: прочитать оценки учеников, вывести средний балл с двумя знаками после запятой
  и число пятёрок. }
program AverageMarks;
var
  m: array[1..10] of integer;
  n, i, s, fives: integer;
  average: real;
begin
  { В первой строке - количество учеников, во второй - их оценки через пробел }
  readln(n);
  s := 0;
  fives := 0;
  for i := 1 to n do
  begin
    read(m[i]);
    s := s + m[i];
    if m[i] = 5 then
      fives := fives + 1;
  end;
  average := s / n;
  writeln('Средний балл: ', average:0:2);
  writeln('Пятёрок: ', fives);
end.
