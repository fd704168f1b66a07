// expect error 3:19 Начальное значение можно задать только одной переменной: объявите «b» отдельно.
// As in Free Pascal ("Only one variable can be initialized").
var a, b: integer = 1;
begin
  writeln(a, b);
end.
