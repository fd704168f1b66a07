{ Задание: у каждого ученика три оценки; найти его средний балл, лучшего ученика, средний
  балл класса и упорядочить учеников по среднему баллу, меняя местами записи. }
program Pupils;
const
  N = 5;
type
  TPupil = record
    num: integer;
    marks: array[1..3] of integer;
    avg: real;
  end;
var
  a: array[1..N] of TPupil;
  t: TPupil;
  i, j, best: integer;
  total: real;
begin
  for i := 1 to N do
    with a[i] do
    begin
      num := i;
      read(marks[1], marks[2], marks[3]);
      avg := (marks[1] + marks[2] + marks[3]) / 3;
    end;
  best := 1;
  total := 0;
  for i := 1 to N do
  begin
    total := total + a[i].avg;
    if a[i].avg > a[best].avg then
      best := i;
  end;
  writeln('Лучший: ученик ', a[best].num, ', средний балл ', a[best].avg:0:2);
  writeln('Средний балл класса: ', total / N:0:2);
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if a[j].avg < a[j + 1].avg then
      begin
        t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  writeln('По убыванию среднего балла:');
  for i := 1 to N do
    writeln(a[i].num:3, a[i].avg:6:2);
end.
