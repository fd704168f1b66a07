// expect error 3:12 Динамические массивы
begin
  var a := new integer[10];
end.
