// expect runtime error 6:3 Индекс вне границ массива: a[0], а массив «a» пуст (длина 0): длину ему задаёт SetLength(a, n).
// A dynamic array starts empty: its first element is there only after SetLength.
var
  a: array of integer;
begin
  writeln(a[0]);
end.
