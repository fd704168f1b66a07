// expect runtime error 6:3 Значение 300 не может быть в множестве: в множестве Free Pascal только значения от 0 до 255.
// A set holds members 0 … 255 only: Free Pascal stops there with its range check too.
var s: set of byte; n: integer;
begin
  n := 300;
  s := [n];
end.
