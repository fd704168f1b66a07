// expect runtime error 7:3 а найдено «пять»
// A word where a number should be in the input, quoted in the message with its letters whole.
var a, b: integer;
begin
  read(a);
  writeln(a);
  read(b);
  writeln(b);
end.
