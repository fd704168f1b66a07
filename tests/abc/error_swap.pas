// expect error 4:3 Swap пока не поддерживается
begin
  var a := 1; var b := 2;
  Swap(a, b);
end.
