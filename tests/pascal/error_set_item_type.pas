// expect error 6:17 В множестве после in значения должны быть того же типа, что и слева
// The items of a set after in are of the tested value's type.
var c: char;
begin
  c := 'a';
  if c in ['a', 2] then
    writeln(c);
end.
