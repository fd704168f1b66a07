// expect error 5:5 :=
// = where := is meant.
var a: integer;
begin
  a = 5;
  writeln(a);
end.
