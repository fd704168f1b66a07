// halt(code) inside a function ends the run with that exit status, as a script sees it.
// expect exit code 3
function Check(n: integer): boolean;
begin
  if n mod 7 = 0 then
  begin
    writeln('fault at ', n);
    halt(n div 7 + 1)
  end;
  Check := true
end;

var k: integer;
begin
  for k := 10 to 20 do
    if Check(k) then
      write(k, ' ');
  writeln('never')
end.
