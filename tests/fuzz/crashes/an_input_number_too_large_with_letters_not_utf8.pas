// expect runtime error 7:3 а найдено «пять»
// Aappend word where a number should be in the input, quoted in the message with its letters whole.
var a, b: integer;
begin
  read(a);
  writeln(a);
  read(b);
  writeln(b);
end.
%%
12 55555555555555555555����555555555555555555555555555555555555555555555555555555555555555555пять
