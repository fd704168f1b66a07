// expect error 4:8 После «+=» нужно значение.
begin
  var x := 1;
  x += ;
end.
