// expect runtime error 6:3 Переполнение: результат не помещается даже в 64-битное целое.
// An int64 past its last value is an overflow (Free Pascal's -Co).
var a: int64;
begin
  a := 9223372036854775806; a := a + 1; writeln(a);
  a := a + 1;
  writeln('never');
end.
