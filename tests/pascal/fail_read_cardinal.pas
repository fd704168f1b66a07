// expect runtime error 6:3 Значение -5 не входит в диапазон «c»: от 0 до 4294967295.
// A number read into a cardinal is checked against its range.
var c: cardinal; a: int64;
begin
  read(a); writeln(a);
  read(c);
  writeln('never');
end.
