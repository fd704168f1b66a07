// expect error 4:13 ;
// A declaration not ended by ';'.
var
  a: integer
  x: real;
begin
  a := 1; x := 2;
  writeln(a, x:0:1);
end.
