// expect runtime error 6:3 succ(wed): после wed в перечислении TDay значений нет.
type TDay = (mon, tue, wed);
var d: TDay;
begin
  d := wed;
  d := succ(d);
  writeln(d);
end.
