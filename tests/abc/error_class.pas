// expect error 2:10 Классы
type A = class
  x: integer;
end;
begin
  var n := 1;
end.
