// expect error 4:1 uses
// Units other than crt are not part of this Pascal.
program p;
uses sysutils;
var a: integer;
begin
  a := 1;
  writeln(a);
end.
