// expect error 2:27 Короткие определения подпрограмм
function Sqr3(x: integer) := x * x * x;
begin
  var n := 2;
  println(Sqr3(n));
end.
