// expect runtime error 8:3
// write prints the arguments before the one that fails.
var a: array[1..10] of integer; i: integer;
begin
  for i := 1 to 10 do
    a[i] := i;
  i := 11;
  write('ab', a[i]);
end.
