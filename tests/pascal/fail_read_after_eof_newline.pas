// expect runtime error 9:5 (not in FPC)
// eof stays FALSE before the line end after the last number, so read is asked for one more
// number (Free Pascal reads a 0 there); the message says why and what to use instead.
var x, s: integer;
begin
  s := 0;
  while not eof do
  begin
    read(x);
    s := s + x;
  end;
  writeln(s);
end.
