// expect runtime error 9:3 Значение номер 0 не входит в перечисление «w»: у него значения от sat до sun (номера от 2 до 3).
// A subrange of an enumeration takes only its values, checked where stored (-Cr).
type day = (mon, tue, sat, sun);
var w: sat..sun; d: day;
begin
  d := mon;
  w := sun;
  writeln(w);
  w := d;
end.
