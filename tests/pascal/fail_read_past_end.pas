// expect runtime error 8:5 (not in FPC)
// Reading more numbers than the input has (Free Pascal reads a 0 there).
var a, s, i: integer;
begin
  s := 0;
  for i := 1 to 3 do
  begin
    read(a);
    s := s + a;
    writeln(s);
  end;
end.
