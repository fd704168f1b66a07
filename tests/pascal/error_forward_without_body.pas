// expect error 3:1 объявлена с forward, но её тело так и не описано
// A forward heading whose routine never follows.
function Half(n: integer): integer; forward;
begin
  writeln(Half(4));
end.
