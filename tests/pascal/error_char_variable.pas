// expect error 4:6 char
// Char variables are not part of this Pascal.
var
  c: char;
begin
  c := 'x';
  writeln(c);
end.
