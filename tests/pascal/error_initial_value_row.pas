// expect error 3:48 Строке 2 массива «m» нужно 2 значения (индексы от 1 до 2), а указано 3.
// Each row of a two-dimensional array's values as long as a row.
var m: array[1..2, 1..2] of integer = ((1, 2), (3, 4, 5));
begin
  writeln(m[1, 1]);
end.
