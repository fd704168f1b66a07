// expect error 7:5 Поле «birth» — запись внутри записи: её берут по полям, например p.birth.day.
type TDate = record day, month: integer end;
  TP = record name: string; birth: TDate end;
var p: TP; d: TDate;
begin
  d.day := 1; d.month := 2;
  p.birth := d;
end.
