// expect error 2:8 Динамический массив здесь бывает из чисел, строк, записей или из динамических массивов (array of array of T), а не глубже.
var m: array of array of array of integer;
begin
end.
