// expect error 3:1 label
// Labels are not part of this Pascal.
label 10;
var a: integer;
begin
  a := 1;
10:
  writeln(a);
end.
