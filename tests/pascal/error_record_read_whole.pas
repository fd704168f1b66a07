// expect error 6:8 «p» — запись, и здесь она взята целиком
// A record is read field by field.
type TPoint = record x, y: integer; end;
var p: TPoint;
begin
  read(p);
end.
