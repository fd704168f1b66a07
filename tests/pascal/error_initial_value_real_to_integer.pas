// expect error 3:18 Целой переменной «x» нельзя задать вещественное начальное значение
// An initial value of the variable's type: Free Pascal refuses a real for an integer too.
var x: integer = 2.5;
begin
  writeln(x);
end.
