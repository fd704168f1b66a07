// expect error 10:7 break
// break is not part of this Pascal.
var i: integer;
begin
  i := 0;
  while i < 10 do
  begin
    i := i + 1;
    if i = 3 then
      break;
  end;
  writeln(i);
end.
