// expect error 7:10
// A boolean where a number is needed.
var a: integer; p: boolean;
begin
  p := true;
  a := 1;
  a := a + p;
end.
