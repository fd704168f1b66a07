// expect error 3:12 Кортежи
begin
  var t := (1, 2);
end.
