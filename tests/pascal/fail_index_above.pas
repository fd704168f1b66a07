// expect runtime error 9:3
// An index past the upper bound stops the program at that statement.
var a: array[1..5] of integer; i: integer;
begin
  for i := 1 to 5 do
    a[i] := i;
  i := 6;
  writeln('before');
  a[i] := 0;
  writeln('after');
end.
