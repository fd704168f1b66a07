// expect runtime error 11:3 Граница цикла 300 не входит в диапазон «b»: от 0 до 255.
// A for loop's bounds become its variable's type before the first pass: 300 is no byte, so
// the loop does not start. Under {$R-} the bound keeps its low byte, 44.
var b: byte; k: integer;
begin
  k := 300;
  {$R-}
  for b := 40 to k do write(b, ' ');
  writeln;
  {$R+}
  for b := 250 to k do write(b, ' ');
  writeln('never')
end.
