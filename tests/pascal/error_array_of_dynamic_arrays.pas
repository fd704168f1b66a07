// expect error 3:8 Массив с границами из динамических массивов не поддерживается: возьмите array of array of T или массив с границами, например array[1..10, 1..10] of integer.
type TList = array of integer;
var x: array[1..2, 1..3] of TList;
begin
end.
