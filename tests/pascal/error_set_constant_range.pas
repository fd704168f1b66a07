// expect error 6:20 Число 1000 не может быть в множестве: в множестве Free Pascal только значения от 0 до 255.
// A constant beyond 0 … 255 in a set is wrong already in the text, as Free Pascal says.
var x: integer;
begin
  x := 5;
  writeln(x in [1..1000])
end.
