// expect error 6:3 case
// case is not part of this Pascal.
var a: integer;
begin
  a := 2;
  case a of
    1: writeln('one');
    2: writeln('two');
  end;
end.
