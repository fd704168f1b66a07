{ Задание: транспонировать квадратную матрицу, то есть сделать её строки столбцами. }
program Transpose;
const
  N = 4;
var
  m: array[1..N, 1..N] of integer;
  i, j, t: integer;
begin
  { В клетке записан её номер строки и столбца: 23 - строка 2, столбец 3 }
  for i := 1 to N do
    for j := 1 to N do
      m[i, j] := 10 * i + j;
  { Меняем местами элементы, симметричные относительно главной диагонали }
  for i := 1 to N - 1 do
    for j := i + 1 to N do
    begin
      t := m[i, j];
      m[i, j] := m[j, i];
      m[j, i] := t;
    end;
  for i := 1 to N do
  begin
    for j := 1 to N do
      write(m[i, j]:4);
    writeln;
  end;
end.
