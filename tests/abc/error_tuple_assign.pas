// expect error 4:3 Кортежи
begin
  var a := 1; var b := 2;
  (a, b) := (b, a);
end.
