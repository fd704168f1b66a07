// for ... downto counts down, over negative numbers too.
var i, n, s: integer;
begin
  for i := 5 downto 1 do
    write(i, ' ');
  writeln;
  n := 3; s := 0;
  for i := n downto -n do
  begin
    write(i:3);
    s := s + i * i;
  end;
  writeln;
  writeln(s);
end.
