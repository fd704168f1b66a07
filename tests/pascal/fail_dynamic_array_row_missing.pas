// expect runtime error 7:3 Индекс вне границ массива: m[2], а строки «m» — от 0 до 1.
var
  m: array of array of real;
begin
  SetLength(m, 2);
  SetLength(m[1], 4);
  SetLength(m[2], 4);
end.
