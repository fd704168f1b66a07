// expect error 5:5 «d» — значение перечисления TDay: можно mon, tue, wed, а не число.
type TDay = (mon, tue, wed);
var d: TDay;
begin
  d := 1;
end.
