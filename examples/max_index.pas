{ Задание: заполнить массив случайными числами и найти максимальный элемент и его номер. }
program MaxIndex;
const
  N = 10;
var
  a: array[1..N] of integer;
  i, imax: integer;
begin
  randomize;
  for i := 1 to N do
    a[i] := random(100);
  writeln('Массив:');
  for i := 1 to N do
    write(a[i]:4);
  writeln;
  { Сначала считаем максимальным первый элемент, потом сравниваем с ним остальные }
  imax := 1;
  for i := 2 to N do
    if a[i] > a[imax] then
      imax := i;
  writeln('Максимум: ', a[imax], ', его номер: ', imax);
end.
