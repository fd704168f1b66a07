// expect error 6:6 «p» — запись, и здесь она взята целиком
// Records are not compared with =: their fields are.
type TPoint = record x, y: integer; end;
var p, q: TPoint;
begin
  if p = q then
    writeln('same');
end.
