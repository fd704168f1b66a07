// expect error 2:8 Массивы больше чем с тремя измерениями не поддерживаются.
var c: array[1..2] of array[1..2] of array[1..2] of array[1..2] of integer;
begin
end.
