// expect error 8:12 Параметр «p» процедуры «Show» — запись типа TPoint: передайте переменную этого типа или элемент массива таких записей (значение функции сохраните сначала в переменной: t := f(…)).
// A record a function hands back is assigned to a variable first; it has no place to pass.
type TPoint = record x, y: integer; end;
function Origin(k: integer): TPoint;
begin Origin.x := k; Origin.y := k end;
procedure Show(const p: TPoint);
begin writeln(p.x) end;
begin Show(Origin(1))
end.
