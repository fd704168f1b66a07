// expect error 4:6 record
// Records are not part of this Pascal.
var
  p: record
    x, y: integer;
  end;
begin
  p.x := 1;
end.
