// The bounds of a for loop are worked out once: changing them inside does not change the passes.
var i, n, s: integer;
begin
  n := 4; s := 0;
  for i := 1 to n do
  begin
    n := n - 1;
    s := s + i;
  end;
  writeln(s, ' ', n);
  n := 2;
  for i := n * 2 downto n do
  begin
    n := n + 10;
    write(i, ' ');
  end;
  writeln(n);
end.
