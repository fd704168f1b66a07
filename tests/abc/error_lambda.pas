// expect error 3:23 Лямбда-выражения
begin
  var f: integer := x -> x * x;
end.
