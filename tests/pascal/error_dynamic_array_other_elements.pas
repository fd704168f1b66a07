// expect error 6:5 «a» — array of integer, а «r» — array of real: присвоить можно только массив того же типа.
var
  a: array of integer;
  r: array of real;
begin
  a := r;
end.
