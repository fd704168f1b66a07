// a := nil empties a dynamic array, an array of arrays too; SetLength gives it zeros again.
var
  a: array of integer;
  m: array of array of char;
begin
  SetLength(a, 3);
  a[2] := 7;
  a := nil;
  writeln(length(a), ' ', high(a));
  SetLength(a, 3);
  writeln(a[2]);
  SetLength(m, 2, 2);
  m := nil;
  writeln(length(m));
end.
