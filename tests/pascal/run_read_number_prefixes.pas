// read takes an integer as Free Pascal does: $FF, %101, &17, 0x1F and signs before them, and
// any control character (a form feed, a vertical tab) between numbers as a space.
var x: integer;
begin
  while not seekeof do
  begin
    read(x);
    writeln(x)
  end
end.
