{ Задание: отсортировать массив по возрастанию методом пузырька. }
program BubbleSort;
const
  N = 8;
var
  a: array[1..N] of integer;
  i, j, t: integer;
begin
  randomize;
  for i := 1 to N do
    a[i] := random(50);
  write('До сортировки:   ');
  for i := 1 to N do
    write(a[i]:3);
  writeln;
  { После каждого прохода самый большой из оставшихся элементов оказывается в конце }
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if a[j] > a[j + 1] then
      begin
        t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  write('После сортировки:');
  for i := 1 to N do
    write(a[i]:3);
  writeln;
end.
