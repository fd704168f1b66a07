// expect runtime error 7:3 power: отрицательное число -8 можно возводить только в целую степень, а здесь 0.5.
// power of a negative number to a fractional exponent stops the program, as in Free Pascal.
uses math;
var x: real;
begin
  x := -8;
  writeln(power(x, 0.5):0:3);
end.
