// expect error 8:8 Параметр «x» процедуры «Show» — открытый массив (array of integer), а «m» — array[1..2, 1..2] of integer.
// An open array takes a one-dimensional array.
var m: array[1..2, 1..2] of integer;
procedure Show(const x: array of integer);
begin
end;
begin
  Show(m);
end.
