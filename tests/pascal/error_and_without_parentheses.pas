// expect error 6:12
// and binds tighter than >, so the two comparisons need parentheses.
var a, b: integer;
begin
  a := 1; b := 2;
  if a > 0 and b > 0 then
    writeln('both');
end.
