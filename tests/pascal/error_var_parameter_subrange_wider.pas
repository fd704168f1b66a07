// expect error 11:8 Параметр «m» процедуры «Mark» — var-параметр типа 1..5, а «k» — 0..5: у var-параметра тип должен совпадать, как в Free Pascal. Передайте переменную того же типа (или присвойте значение такой переменной и передайте её).
// A subrange goes to a var parameter of a subrange only when Free Pascal stores both alike
// and the argument's values are among the parameter's: 0..5 into 1..5 is refused there.
type TMark = 1..5;
procedure Mark(var m: TMark);
begin m := 5 end;
var
  k: 0..5;
begin
  k := 0;
  Mark(k);
  writeln(k);
end.
