// expect error 10:4 end
// A begin inside the loop has no end: the program's end closes it and the dot comes too soon.
var i, s: integer;
begin
  s := 0;
  for i := 1 to 3 do
  begin
    s := s + i;
  writeln(s);
end.
