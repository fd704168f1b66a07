// expect runtime error 11:5
// A loop that runs one cell below the lower bound of a negative-bounds array.
var a: array[-5..5] of integer; i, s: integer;
begin
  for i := -5 to 5 do
    a[i] := i;
  s := 0;
  for i := 5 downto -6 do
  begin
    write(i, ' ');
    s := s + a[i];
  end;
end.
