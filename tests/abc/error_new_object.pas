// expect error 3:12 Объекты (new …)
begin
  var p := new Point(1, 2);
end.
