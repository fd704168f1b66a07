// expect error 6:11 then
// then left out after the condition.
var a: integer;
begin
  a := 1;
  if a > 0
    writeln('plus');
end.
