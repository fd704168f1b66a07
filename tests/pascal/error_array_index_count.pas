// expect error 5:3
// A 2-D array used with one index.
var m: array[1..3, 1..3] of integer;
begin
  m[1] := 5;
end.
