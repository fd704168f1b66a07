// expect error 4:1 function
// Functions are not part of this Pascal.
var a: integer;
function Twice(x: integer): integer;
begin
  Twice := 2 * x;
end;
begin
  a := Twice(4);
  writeln(a);
end.
