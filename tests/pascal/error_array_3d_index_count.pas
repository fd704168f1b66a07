// expect error 4:3 У массива «c» три индекса, а указано 2.
var c: array[1..2] of array[1..2, 1..2] of integer;
begin
  c[1, 2] := 3;
end.
