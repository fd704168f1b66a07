// expect error 4:1 uses
// Units other than crt, math and sysutils are not part of this Pascal.
program p;
uses dos;
var a: integer;
begin
  a := 1;
  writeln(a);
end.
