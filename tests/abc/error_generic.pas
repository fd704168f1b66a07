// expect error 3:10 Обобщённые типы
begin
  var l: List<integer>;
  var n := 1;
end.
