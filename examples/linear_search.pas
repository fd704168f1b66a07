{ Задание: для чисел 4, 5 и 6 найти, на каком месте в массиве каждое встречается впервые. }
program LinearSearch;
const
  N = 10;
var
  a: array[1..N] of integer;
  i, x: integer;
begin
  for i := 1 to N do
    a[i] := (i * 13) mod 17;
  for i := 1 to N do
    write(a[i]:4);
  writeln;
  for x := 4 to 6 do
  begin
    { Условие i <= N стоит первым: при i = N + 1 элемент a[i] уже не проверяется }
    i := 1;
    while (i <= N) and (a[i] <> x) do
      i := i + 1;
    if i <= N then
      writeln('Число ', x, ' стоит на месте ', i)
    else
      writeln('Числа ', x, ' в массиве нет');
  end;
end.
