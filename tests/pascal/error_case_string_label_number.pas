// expect error 6:5 Значение варианта case должно быть строкой, как выражение после case, а здесь целое.
var s: string;
begin
  s := 'no';
  case s of
    1: writeln(1);
  end;
end.
