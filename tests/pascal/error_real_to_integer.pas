// expect error 6:5
// / gives a real, which an integer cannot hold.
var a, b: integer;
begin
  a := 7;
  b := a / 2;
  writeln(b);
end.
