// expect error 5:8 После with нужна запись, а «n» — не запись.
// with names a record; an integer is not one.
var n: integer;
begin
  with n do
    writeln(1);
end.
