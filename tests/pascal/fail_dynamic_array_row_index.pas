// expect runtime error 8:3 Индекс вне границ массива: m[1, 2], а индексы строки m[1] — от 0 до 1.
// A row of an array of arrays has its own length: SetLength(m, 2, 2) leaves two in each.
var
  m: array of array of integer;
begin
  SetLength(m, 2, 3);
  SetLength(m, 2, 2);
  m[1, 2] := 5;
end.
