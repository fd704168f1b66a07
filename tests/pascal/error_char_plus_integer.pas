// expect error 5:12 ord(c)
// A char is not a number: its code is ord(c).
var c: char;
begin
  c := 'a' + 1;
end.
