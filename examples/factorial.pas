{ Задание: вычислить факториалы чисел от 1 до 7 рекурсивной функцией. }
program Factorial;
var
  k: integer;

{ n! = n * (n - 1)!, а 1! = 1: функция вызывает саму себя с меньшим числом }
function Fact(n: integer): longint;
begin
  if n <= 1 then
    Fact := 1
  else
    Fact := n * Fact(n - 1);
end;

begin
  writeln('Факториал 4: ', Fact(4));
  for k := 1 to 7 do
    writeln(k, '! = ', Fact(k));
end.
