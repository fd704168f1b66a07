// expect error 9:5
// The loop variable may not be changed inside its loop.
var i, s: integer;
begin
  s := 0;
  for i := 1 to 10 do
  begin
    s := s + i;
    i := i + 1;
  end;
  writeln(s);
end.
