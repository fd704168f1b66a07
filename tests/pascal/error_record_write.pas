// expect error 6:18 «a[i]» — запись, и здесь она взята целиком: запись можно только присвоить записи того же типа или передать в процедуру, а сравнивать, выводить и читать — её поля, например a[i].x.
// A whole record written (an element of an array of records here) is refused with its first field named.
type TPoint = record x, y: integer; end;
var a: array[1..3] of TPoint;
begin
  writeln('a: ', a[1]);
end.
