// expect runtime error 8:3 Значение 40000 не входит в диапазон «c»: от -32768 до 32767.
// In {$mode tp} an integer holds -32768 … 32767: 30000 + 10000 does not fit.
program Sum;
{$mode tp}
var a, b, c: integer;
begin
  a := 30000; b := 10000;
  c := a + b;
  writeln(c)
end.
