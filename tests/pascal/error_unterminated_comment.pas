// expect error 6:3
// A comment that is never closed swallows the rest of the program.
var a: integer;
begin
  a := 1;
  { the rest of the program is inside this comment
  writeln(a);
end.
