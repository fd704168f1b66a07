// expect runtime error 6:3 Значение номер 3 не входит в перечисление «d»: у него значения от mon до wed (номера от 0 до 2).
type TDay = (mon, tue, wed);
var d: TDay;
begin
  d := tue; inc(d); writeln(d);
  inc(d);
  writeln(ord(d));
end.
