// expect runtime error 6:3 Значение 300 не может быть в множестве: в множестве Free Pascal только значения от 0 до 255.
// A set holds 0 … 255: a value beyond it is an error when the set is built.
var k: integer;
begin
  k := 300;
  writeln(1 in [1, k])
end.
