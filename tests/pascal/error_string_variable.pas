// expect error 4:9 string
// String variables are not part of this Pascal (string literals are).
var
  name: string;
begin
  name := 'Anna';
  writeln(name);
end.
