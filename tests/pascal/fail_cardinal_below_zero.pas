// expect runtime error 7:3 Значение -1 не входит в диапазон «c»: от 0 до 4294967295.
// A cardinal holds no negative numbers: c - 1 is worked out in 64 bits and stopped at the store.
var c: cardinal;
begin
  c := 1;
  c := c - 1;
  c := c - 1;
  writeln('never');
end.
