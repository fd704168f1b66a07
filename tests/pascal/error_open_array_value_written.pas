// expect error 6:3 Параметр «x» процедуры «Z» — открытый массив (array of), переданный по значению: здесь его элементы только читают.
// Free Pascal copies an open array passed by value; here it is the caller's, so it is only read.
var a: array[1..2] of integer;
procedure Z(x: array of integer);
begin
  x[0] := 1;
end;
begin
  Z(a);
end.
