// expect error 4:6 ^
// Pointers are not part of this Pascal.
var
  p: ^integer;
begin
  p := nil;
end.
