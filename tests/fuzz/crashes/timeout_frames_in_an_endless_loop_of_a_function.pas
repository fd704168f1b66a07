// A function's endless loop that writes nothing, to the step limit: each step's frames (and
// its --trace line) were found by replaying every step since the last write, 12 s in all.
function Spin(n: integer): integer;
begin
  while n >= 0 do
    if n > 100 then
      n := 0;
  Spin := n;
end;
begin
  writeln(Spin(1));
end.
