// expect runtime error 7:3 Длина массива в SetLength не может быть отрицательной: -1.
var
  a: array of integer;
  n: integer;
begin
  n := -1;
  SetLength(a, n);
  writeln(length(a));
end.
