// A negative code ends with its low byte: -5 is 251.
// expect exit code 251
var c: integer;
begin
  c := -5;
  halt(c)
end.
