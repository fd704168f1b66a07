// expect error 4:3 Swap меняет местами две переменные
begin
  var a := 1;
  Swap(a);
end.
