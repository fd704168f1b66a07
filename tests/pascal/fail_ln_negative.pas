// expect runtime error 8:3 Логарифм ln определён только для положительных чисел, а здесь -1.
// ln of a number that is not positive stops the program, as in Free Pascal (its error 207).
var x: real;
begin
  x := 1;
  writeln(ln(x):0:2);
  x := x - 2;
  writeln(ln(x):0:2);
end.
