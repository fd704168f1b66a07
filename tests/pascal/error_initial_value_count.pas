// expect error 3:33 Массиву «a» нужно 3 значения (индексы от 1 до 3), а указано 2.
// A list of initial values as long as the array (Free Pascal: "Expected another 1 array elements").
var a: array[1..3] of integer = (1, 2);
begin
  writeln(a[1]);
end.
