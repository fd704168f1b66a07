// Several statements on a line, a statement over several lines, empty statements and blocks.
var a, b, c: integer;
begin
  a := 1; b := 2; c := 3; writeln(a, b, c);
  a :=
    b +
    c;
  writeln(
    'a = ',
    a);
  ;;
  begin end;
  if a > 9 then
  else
    writeln('empty then');
  begin a := a * 2 end;
  writeln(a)
end.
