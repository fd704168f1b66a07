// expect runtime error 7:3 Индекс вне границ массива: x[3], а индексы «x» — от 0 до 2.
// An open array's indices run from 0 to high(x), whatever the array's own bounds.
var a: array[1..3] of integer; i: integer;
procedure Show(const x: array of integer);
begin
  writeln(x[0]);
  writeln(x[3]);
end;
begin
  for i := 1 to 3 do a[i] := i;
  Show(a);
end.
