// A for loop whose start is past its end makes no pass; equal bounds make exactly one.
var i, count: integer;
begin
  count := 0;
  for i := 5 to 1 do
    count := count + 1;
  writeln(count);
  for i := 1 downto 5 do
    count := count + 1;
  writeln(count);
  for i := 3 to 3 do
    count := count + 10;
  writeln(count);
  i := 7;
  writeln(i);
end.
