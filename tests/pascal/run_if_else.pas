// An else-if chain, and an else that belongs to the nearest if that has none.
var x, y: integer;
begin
  for x := -1 to 1 do
    if x < 0 then
      writeln(x, ' negative')
    else if x = 0 then
      writeln(x, ' zero')
    else
      writeln(x, ' positive');
  x := 1; y := 0;
  if x > 0 then
    if y > 0 then
      writeln('both')
    else
      writeln('x only');
  x := 0;
  if x > 0 then
    if y > 0 then
      writeln('both')
    else
      writeln('x only');
  if x = 0 then begin writeln('block') end else writeln('no');
  writeln('end');
end.
