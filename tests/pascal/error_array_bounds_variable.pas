// expect error 5:15 n
// Array bounds must be constants.
var
  n: integer;
  a: array[1..n] of integer;
begin
  n := 5;
  a[1] := n;
end.
