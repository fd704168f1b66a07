// and and or stop once the result is known, so the guard keeps a[i] from being read past the end,
// and a variable never assigned is not read either.
const N = 5;
var a: array[1..N] of integer; i, x, unset: integer; found: boolean;
begin
  for i := 1 to N do
    a[i] := i * 10;
  x := 35;
  i := 1;
  while (i <= N) and (a[i] <> x) do
    i := i + 1;
  writeln(i);
  if (i > N) or (a[i] = x) then
    writeln('not found')
  else
    writeln('found');
  found := (i <= N) and (a[i] = x);
  writeln(found);
  if found and (unset > 0) then
    writeln('never');
  if (not found) or (unset > 0) then
    writeln('done');
end.
