// expect runtime error 9:3 (not in FPC)
// After its loop, the loop variable has no value to use until assigned again.
var i, s: integer;
begin
  s := 0;
  for i := 1 to 5 do
    s := s + i;
  writeln(s);
  writeln(i);
end.
