// expect error 5:11 not от qword здесь не вычислить
var q: qword;
begin
  q := 1;
  writeln(not q);
end.
