{ Задание: логическая функция «простое ли число»; вывести все простые числа до 50. }
program PrimeTest;
var
  k, count: integer;

{ Число простое, если у него нет делителей от 2 до корня из него }
function IsPrime(n: integer): boolean;
var
  d: integer;
begin
  if n < 2 then
    exit(false);
  d := 2;
  while d * d <= n do
  begin
    if n mod d = 0 then
      exit(false);
    d := d + 1;
  end;
  IsPrime := true;
end;

begin
  count := 0;
  for k := 1 to 50 do
    if IsPrime(k) then
    begin
      write(k, ' ');
      count := count + 1;
    end;
  writeln;
  writeln('Простых чисел до 50: ', count);
  writeln('97 простое: ', IsPrime(97));
end.
