// expect error 5:12 Значения перечисления TDay не складываются и не вычитаются: следующее даёт succ(...), предыдущее — pred(...), номер — ord(...).
type TDay = (mon, tue, wed);
var d: TDay;
begin
  d := mon + 1;
end.
