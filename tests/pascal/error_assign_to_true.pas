var a: integer;
begin
  true := a > 3
end.
// expect error 3:3 логическое значение
