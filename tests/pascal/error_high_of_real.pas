// expect error 4:16 «high» даёт границы массива или порядкового типа (integer, char, boolean, byte, диапазона), а «x» — не они.
var x: real;
begin
  writeln(high(x));
end.
