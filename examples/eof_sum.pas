{ Задание: найти количество, сумму и среднее чисел из входных данных; числа
  записаны по одному в строке и читаются, пока данные не закончатся (eof). }
program EofSum;
var
  x, n, s: integer;
begin
  n := 0;
  s := 0;
  while not eof do
  begin
    readln(x);
    n := n + 1;
    s := s + x;
  end;
  writeln('Чисел: ', n);
  writeln('Сумма: ', s);
  if n > 0 then
    writeln('Среднее: ', s / n:0:2);
end.
