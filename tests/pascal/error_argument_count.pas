// expect error 9:11 У функции «Sum» 2 параметра, а передано 1 значение
// A call with too few arguments.
function Sum(a, b: integer): integer;
begin
  Sum := a + b;
end;
begin
  writeln(1);
  writeln(Sum(3));
end.
