// expect runtime error 8:5 (not in FPC)
// A variable is read before anything was assigned to it.
var s, i: integer;
begin
  for i := 1 to 3 do
  begin
    writeln(i);
    s := s + i;
  end;
end.
