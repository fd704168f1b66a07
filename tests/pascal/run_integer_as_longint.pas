// type integer = longint, kept from 16-bit compilers, changes nothing where integer is a longint.
type
  integer = longint;
var
  n: integer;
  a: array[1..3] of Integer;
begin
  n := 2000000000;
  a[1] := n div 1000;
  writeln(n, ' ', a[1], ' ', high(integer));
end.
