// copy of a dynamic array: a part from an index, cut at its ends as Free Pascal cuts it, and
// a copy of the array into itself.
program DynamicCopy;
var a, b: array of integer; i: integer;
procedure Show(const x: array of integer); var k: integer; begin write(length(x), ':'); for k := 0 to high(x) do write(' ', x[k]); writeln; end;
begin
  SetLength(a, 5); for i := 0 to 4 do a[i] := i * 10;
  b := copy(a, 1, 2); Show(b);
  b := copy(a, 3, 10); Show(b);
  b := copy(a, -2, 3); Show(b);
  b := copy(a, 7, 2); Show(b);
  b := copy(a, 2, -1); Show(b);
  b := copy(a); Show(b);
  b := copy(a, 2); Show(b);
  a := copy(a, 1, 3); Show(a);
end.
