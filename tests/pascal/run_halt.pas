// halt inside a procedure ends the whole program, loops and calls with it.
procedure Stop(n: integer);
begin
  if n > 2 then
    halt;
  writeln(n)
end;

var k: integer;
begin
  for k := 1 to 5 do
    Stop(k);
  writeln('never')
end.
