// expect error 6:5 «c» — значение перечисления TColor: можно red, green, а здесь значение типа TDay.
type TDay = (mon, tue, wed);
  TColor = (red, green);
var d: TDay; c: TColor;
begin
  c := d;
end.
