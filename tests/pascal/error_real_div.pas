// expect error 6:10 div
// div takes integers only.
var x: real; a: integer;
begin
  x := 7.5;
  a := x div 2;
end.
