// Recursion 900 calls deep: each step's frames were found by replaying the steps since a
// snapshot that came ever more rarely as the frames made the memory larger.
function Depth(n: integer): integer;
begin
  if n = 0 then
    Depth := 0
  else
    Depth := Depth(n - 1) + 1;
end;
begin
  writeln(Depth(900));
end.
