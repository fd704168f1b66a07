// expect error 3:1 type
// Type declarations are not part of this Pascal.
type
  TRow = array[1..5] of integer;
var
  r: TRow;
begin
  r[1] := 1;
end.
