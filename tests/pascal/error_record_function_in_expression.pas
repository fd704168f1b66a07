// expect error 9:11 Функция «Origin» возвращает запись: её значение присваивают записи того же типа, например p := Origin(…), а поля берут уже у неё.
type TPoint = record x, y: integer end;
function Origin: TPoint;
begin
  Origin.x := 0; Origin.y := 0;
end;
var p: TPoint;
begin
  writeln(Origin.x);
end.
