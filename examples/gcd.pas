{ Задание: функция НОД двух чисел по алгоритму Евклида; сократить с её помощью дробь. }
program GreatestCommonDivisor;
var
  a, b, d: integer;

{ Пока второе число не ноль, заменяем пару (x, y) на (y, x mod y) }
function Gcd(x, y: integer): integer;
var
  r: integer;
begin
  while y <> 0 do
  begin
    r := x mod y;
    x := y;
    y := r;
  end;
  Gcd := x;
end;

begin
  a := 84;
  b := 36;
  d := Gcd(a, b);
  writeln('НОД(', a, ', ', b, ') = ', d);
  writeln('Дробь ', a, '/', b, ' = ', a div d, '/', b div d);
  writeln('НОД(17, 5) = ', Gcd(17, 5));
end.
