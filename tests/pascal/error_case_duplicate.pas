// expect error 8:5 Значение 4 уже есть в другом варианте case на строке 7
// A value in two branches of case (here inside a range) is refused, as in Free Pascal.
var mark: integer;
begin
  mark := 4;
  case mark of
    3..5: writeln('хорошо');
    4: writeln('четыре')
  end
end.
