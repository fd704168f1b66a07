// break and continue in for, while and repeat (continue in repeat goes to until), break
// in the inner of two loops, and exit in the main program after a readln with no input left.
program Jumps;
var i, j, s: integer;
begin
  s := 0;
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then continue;
    if i > 7 then break;
    s := s + i
  end;
  writeln(s, ' ', i);
  j := 0;
  while true do
  begin
    j := j + 1;
    if j < 3 then continue;
    if j = 5 then break
  end;
  writeln(j);
  repeat
    j := j - 1;
    if j = 2 then continue;
    write(j, ' ')
  until j <= 0;
  writeln;
  for i := 1 to 3 do
    for j := 1 to 3 do
    begin
      if j > i then break;
      write(i * j, ' ')
    end;
  writeln;
  readln;
  exit;
  writeln('never')
end.
