// expect error 7:5 Значение 'no' уже есть в другом варианте case на строке 6: каждое значение — только в одном варианте.
var s: string;
begin
  s := 'no';
  case s of
    'a'..'z': writeln(1);
    'no': writeln(2);
  end;
end.
