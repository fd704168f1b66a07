// expect error 4:16 high(qword): qword здесь хранит числа от 0 до 9223372036854775807
// qword's last value does not fit the interpreter's integers: said rather than printed wrong.
begin
  writeln(high(qword));
end.
