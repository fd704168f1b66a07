// expect runtime error 9:3 Переполнение: число «1e400» не помещается в «x» (real: до 1.7976931348623157E+308 по модулю).
// A real beyond a double stops the run (Free Pascal: run-time error 205, a floating point
// overflow, which its x87 unit reports at the next real instruction: the writeln written on the
// same line, so that both stop on one line).
var x: real; c: integer;
begin
  val('1e308', x, c);
  writeln(x, ' ', c);
  val('1e400', x, c); writeln(x, ' ', c);
end.
