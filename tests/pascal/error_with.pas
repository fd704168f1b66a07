// expect error 5:3 with
// with is not part of this Pascal.
var a: array[1..3] of integer;
begin
  with a do
    writeln(1);
end.
