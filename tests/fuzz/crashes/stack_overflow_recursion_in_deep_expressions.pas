// Each call of a runaway recursion deep inside brackets: the run's stack is spent before the
// depth limit is reached, and the run must end with a message, not a crash.
function F(n: integer): integer;
begin
  F := ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((F(n + 1)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))));
end;
begin
  writeln(F(1));
end.
