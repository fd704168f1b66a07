// expect error 7:3 N
// A constant cannot be assigned to.
const N = 5;
var a: integer;
begin
  a := N;
  N := a + 1;
end.
