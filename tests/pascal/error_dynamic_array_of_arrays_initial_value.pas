// expect error 2:36 Начальное значение здесь бывает у динамического массива чисел, строк или символов, а не у «m»
var m: array of array of integer = ((1), (2));
begin
end.
