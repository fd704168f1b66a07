// system.abs, system.halt: a standard name after its unit is that name, as in Free Pascal.
// expect exit code 3
var n: integer;
begin
  n := system.abs(-7);
  writeln(n, ' ', system.sqr(n));
  system.halt(3);
  writeln('not here');
end.
