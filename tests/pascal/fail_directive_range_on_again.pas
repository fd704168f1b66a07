// expect runtime error 11:3 Значение 300 не входит в диапазон «b»: от 0 до 255.
// {$R+} after {$R-} checks again from the statement after it.
var b: byte; k: integer;
begin
  k := 300;
  {$R-}
  b := k;
  writeln(b);
  {$R+}
  writeln('on');
  b := k;
  writeln('never')
end.
