// expect error 4:7 Типизированная константа «calls» внутри процедуры «p»
// A typed constant in a routine keeps its value between calls in Free Pascal; refused here.
procedure p;
const calls: integer = 0;
begin
  inc(calls);
  writeln(calls);
end;
begin
  p;
end.
