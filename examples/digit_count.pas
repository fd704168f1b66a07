{ Задание: посчитать, сколько раз каждая цифра встречается в записи числа. }
program DigitCount;
var
  c: array[0..9] of integer;   { c[d] - сколько раз встретилась цифра d }
  x, d: integer;
begin
  x := 12003373;
  writeln('Число: ', x);
  for d := 0 to 9 do
    c[d] := 0;
  { Отрезаем от числа последнюю цифру, пока оно не станет нулём }
  repeat
    inc(c[x mod 10]);
    x := x div 10;
  until x = 0;
  for d := 0 to 9 do
    if c[d] > 0 then
      writeln('Цифра ', d, ' встречается ', c[d], ' раз(а)');
end.
