// A dynamic array with an initial value, a variable's and a typed constant's: as long as its
// values, shown before the first step; SetLength keeps them.
var
  a: array of integer = (1, 2, 3);
  i: integer;

const
  Words: array of string = ('one', 'two');

procedure Show;
var
  r: array of real = (0.5, 1.5);
begin
  writeln(length(r), ' ', r[1]:0:1);
end;

begin
  writeln(length(a), ' ', a[2], ' ', length(Words), ' ', Words[1]);
  SetLength(a, 4);
  for i := 0 to high(a) do
    write(a[i], ' ');
  writeln;
  Show;
end.
