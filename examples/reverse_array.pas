{ Задание: переставить элементы массива в обратном порядке, не заводя второго массива. }
program ReverseArray;
const
  N = 7;
var
  a: array[1..N] of integer;
  i, t: integer;
begin
  for i := 1 to N do
    a[i] := i * i;
  for i := 1 to N do
    write(a[i]:4);
  writeln;
  { Меняем первый с последним, второй с предпоследним и так далее до середины }
  for i := 1 to N div 2 do
  begin
    t := a[i];
    a[i] := a[N + 1 - i];
    a[N + 1 - i] := t;
  end;
  for i := 1 to N do
    write(a[i]:4);
  writeln;
end.
