// expect runtime error 9:5 Индекс вне границ массива: a[3], а индексы «a» — от 0 до 2.
// An index past the length of a dynamic array, which starts from 0.
var
  a: array of integer;
  i: integer;
begin
  SetLength(a, 3);
  for i := 1 to 3 do
    a[i] := i;
end.
