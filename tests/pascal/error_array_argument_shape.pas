// expect error 11:8 Параметр «a» процедуры «Fill» — array[1..5] of integer, а «m» — array[1..6] of integer
// An array argument must have the parameter's bounds and element type.
type TRow = array[1..5] of integer;
procedure Fill(var a: TRow);
var i: integer;
begin
  for i := 1 to 5 do a[i] := i;
end;
var m: array[1..6] of integer;
begin
  Fill(m);
end.
