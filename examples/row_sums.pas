{ Задание: заполнить матрицу 4 x 5 случайными числами и найти сумму каждой строки. }
program RowSums;
const
  ROWS = 4;
  COLS = 5;
var
  a: array[1..ROWS, 1..COLS] of integer;
  i, j, s: integer;
begin
  randomize;
  for i := 1 to ROWS do
    for j := 1 to COLS do
      a[i, j] := random(20) - 5;   { числа от -5 до 14 }
  for i := 1 to ROWS do
  begin
    s := 0;   { сумму каждой строки начинаем с нуля }
    for j := 1 to COLS do
    begin
      write(a[i, j]:4);
      s := s + a[i, j];
    end;
    writeln('   сумма = ', s);
  end;
end.
