// expect error 3:20 Открытые массивы
// An open array parameter (array of) instead of a declared array type.
procedure Print(a: array of integer);
var i: integer;
begin
  for i := 0 to 2 do write(a[i]);
end;
var m: array[0..2] of integer;
begin
  m[0] := 1; m[1] := 2; m[2] := 3;
  Print(m);
end.
