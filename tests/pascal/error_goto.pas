// expect error 7:5 goto
// goto is not part of this Pascal.
var a: integer;
begin
  a := 1;
  if a > 0 then
    goto 10;
  writeln(a);
end.
