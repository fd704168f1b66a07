// expect runtime error 5:3 Динамическому массиву «a» здесь отведено не больше 200000 элементов, а нужно 250000 (в процедуре или функции — не больше 1000, в программе — 200000 на все её динамические массивы вместе).
// (not in FPC) The cells for dynamic arrays are bounded here.
var a: array of integer;
begin
  SetLength(a, 250000);
end.
