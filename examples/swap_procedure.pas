{ Задание: процедурой с var-параметрами менять местами две переменные и упорядочить три числа. }
program SwapProcedure;
var
  a, b, c: integer;

{ var-параметры: процедура меняет сами переменные, которые ей передали }
procedure Swap(var x, y: integer);
var
  t: integer;
begin
  t := x;
  x := y;
  y := t;
end;

begin
  a := 9;
  b := 4;
  c := 6;
  writeln('Было:  ', a, ' ', b, ' ', c);
  if a > b then
    Swap(a, b);
  if b > c then
    Swap(b, c);
  if a > b then
    Swap(a, b);
  writeln('Стало: ', a, ' ', b, ' ', c);
end.
