// expect runtime error 11:5 Индекс вне границ массива: a[2].marks[4], а индексы «marks» — от 1 до 3.
// An index past a field's bounds names the element and the field.
type TPupil = record
  marks: array[1..3] of integer;
end;
var a: array[1..2] of TPupil; i: integer;
begin
  for i := 1 to 3 do
    a[2].marks[i] := i;
  for i := 1 to 4 do
    a[2].marks[i] := a[2].marks[1] + i;
end.
