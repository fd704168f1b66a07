// expect error 3:14 Нижняя граница диапазона 5 больше верхней 1.
// A subrange written the wrong way round.
type TBack = 5..1;
begin
end.
