// expect error 9:13
// Nor by inc from an inner loop.
var i, j, s: integer;
begin
  s := 0;
  for i := 1 to 3 do
    for j := 1 to 3 do
      if j = 2 then
        inc(i)
      else
        s := s + j;
  writeln(s);
end.
