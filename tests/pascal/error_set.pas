// expect error 6:8 С множествами работают + (объединение), - (разность), * (пересечение) и сравнения = <> <= >=.
// Sets are compared as Free Pascal compares them: = <> <= >=, never < or >.
var
  s: set of 1..9;
begin
  if s < [1, 2] then
    writeln('less');
end.
