// expect error 4:6 set
// Sets are not part of this Pascal.
var
  s: set of 1..9;
begin
  s := [1, 2];
end.
