{ Задание: посчитать, сколько в массиве чётных элементов. }
program CountEven;
const
  N = 8;
var
  a: array[1..N] of integer;
  i, k: integer;
begin
  { Заполняем массив по формуле, чтобы ответ всегда был одним и тем же }
  for i := 1 to N do
    a[i] := (i * 7) mod 10 - 3;
  for i := 1 to N do
    write(a[i]:4);
  writeln;
  k := 0;   { счётчик чётных }
  for i := 1 to N do
    if a[i] mod 2 = 0 then
      k := k + 1;
  writeln('Чётных элементов: ', k);
end.
