// expect error 4:12
// The lower bound above the upper one.
var
  a: array[10..1] of integer;
begin
  a[5] := 1;
end.
