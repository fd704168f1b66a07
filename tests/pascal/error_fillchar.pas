// expect error 5:30 Что станет с «avg» после fillchar байтом 1, здесь не вычислить
// Bytes of 1 make a real that no one means: fillchar is worked out for 0 and ordinal cells.
var avg: array[1..10] of real;
begin
  fillchar(avg, sizeof(avg), 1);
  writeln(avg[1]);
end.
