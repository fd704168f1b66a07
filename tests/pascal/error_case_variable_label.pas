// expect error 8:5 Значение варианта case должно быть постоянным
// The values of case branches are constants; a variable there is refused.
var mark, best: integer;
begin
  mark := 4;
  best := 5;
  case mark of
    best: writeln('отлично')
  end
end.
