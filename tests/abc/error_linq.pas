// expect error 4:14 Методы последовательностей
begin
  var s := 'abc';
  var t := s.Where(c -> c <> 'b');
end.
