// expect runtime error 8:3 Результат succ(255) = 256 не входит в диапазон типа аргумента: от 0 до 255.
// succ of a byte is a byte: 255 has no next value, as Free Pascal checks with -Cr.
var b: byte; r: 1..10;
begin
  r := 2;
  writeln(pred(r));
  b := 255;
  writeln(succ(b))
end.
