// expect error 4:30 Функция не может возвращать запись
// A function that hands back a record is refused at its result type.
type TPoint = record x, y: integer; end;
function Origin(k: integer): TPoint;
begin
  Origin.x := 0;
end;
begin
end.
