// expect error 3:7 Тип переменной «p» не удаётся вывести
begin
  var p := Unknown(3);
end.
