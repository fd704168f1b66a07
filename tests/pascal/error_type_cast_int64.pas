// expect error 6:8 Приведение типа int64(…) не поддерживается
// int64(a) * b, widening before multiplying, is a cast: named as such, not an unknown function.
var a, b: longint; p: int64;
begin
  a := 100000; b := 100000;
  p := int64(a) * b;
  writeln(p);
end.
