// expect error 4:4
// Typed constants are not part of this Pascal.
const
  N: integer = 5;
begin
  writeln(N);
end.
