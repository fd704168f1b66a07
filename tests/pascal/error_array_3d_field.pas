// expect error 2:27 Массив с тремя измерениями в поле записи не поддерживается: объявите его отдельной переменной.
type TBox = record cells: array[1..2, 1..2, 1..2] of integer; end;
var b: TBox;
begin
end.
