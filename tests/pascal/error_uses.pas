// expect error 4:1 uses
// Units are not part of this Pascal.
program p;
uses crt;
var a: integer;
begin
  a := 1;
  writeln(a);
end.
