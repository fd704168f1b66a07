// expect runtime error 7:3 Переполнение: результат не помещается даже в 64-битное целое. (not in FPC)
// qword holds here what int64 holds without a sign: past 9223372036854775807 the sum overflows,
// where Free Pascal's qword goes on to 18446744073709551615.
var q: qword;
begin
  q := 9223372036854775807;
  q := q + 1;
  writeln(q);
end.
