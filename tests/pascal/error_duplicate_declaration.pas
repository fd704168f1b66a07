// expect error 6:3
// The same name declared twice (letter case does not make it different).
var
  total: integer;
  x: real;
  Total: integer;
begin
  total := 1;
end.
