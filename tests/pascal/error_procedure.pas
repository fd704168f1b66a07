// expect error 4:1 procedure
// Procedures are not part of this Pascal.
var a: integer;
procedure Show;
begin
  writeln(a);
end;
begin
  a := 1;
  Show;
end.
