// expect error 7:20 ;
// A ';' before else ends the if, and else cannot start a statement.
var a: integer;
begin
  a := 1;
  if a > 0 then
    writeln('plus');
  else
    writeln('minus');
end.
