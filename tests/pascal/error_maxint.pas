// expect error 5:8 maxint
// maxint is not part of this Pascal.
var a: integer;
begin
  a := maxint;
  writeln(a);
end.
