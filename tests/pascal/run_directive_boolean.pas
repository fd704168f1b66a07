// {$B+}: and and or work out both sides, calling each function; {$B-} stops early again.
function Said(s: string; v: boolean): boolean;
begin
  write(s, ' ');
  Said := v
end;

begin
  if Said('a', false) and Said('b', true) then
    writeln('yes');
  writeln;
  {$B+}
  if Said('c', false) and Said('d', true) then
    writeln('yes');
  if Said('e', true) or Said('f', true) then
    writeln('yes');
  {$BOOLEVAL OFF}
  if Said('g', true) or Said('h', true) then
    writeln('yes')
end.
