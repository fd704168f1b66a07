{ Задание: составить таблицу значений y = x*x - 2*x - 8 для целых x от -5 до 5
  и найти, при каких x значение равно нулю. }
program FunctionTable;
var
  y: array[-5..5] of integer;   { номер элемента - это само значение x }
  x: integer;
begin
  for x := -5 to 5 do
    y[x] := x * x - 2 * x - 8;
  writeln('   x    y');
  for x := -5 to 5 do
    writeln(x:4, y[x]:5);
  write('y = 0 при x =');
  for x := -5 to 5 do
    if y[x] = 0 then
      write(' ', x);
  writeln;
end.
