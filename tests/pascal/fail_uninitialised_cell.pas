// expect runtime error 10:5 (not in FPC)
// One array cell was never assigned (the loop fills from 2), and summing reads it.
var a: array[1..4] of integer; i, s: integer;
begin
  for i := 2 to 4 do
    a[i] := i;
  s := 0;
  for i := 4 downto 1 do
  begin
    s := s + a[i];
    writeln(s);
  end;
end.
