// A keyword straight after a number, with no blank, as school programs often have it.
var
  i, x: integer;
begin
  x := 7div 2;
  for i:=1to 3do
    write(i, ' ');
  if x>=0then
    writeln(x mod 2)
  else
    writeln(0);
  if x <> 3then writeln(1)else writeln(2);
end.
