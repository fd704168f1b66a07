// expect runtime error 6:3 arcsin определён только для чисел от -1 до 1, а здесь 2.
uses math;
var x: real;
begin
  x := 2;
  writeln(arcsin(x));
end.
