// expect runtime error 9:5 Индекс вне границ массива: a[6]
// An index out of range inside a procedure, on an array passed by var.
type TRow = array[1..5] of integer;
var m: TRow;
procedure Fill(var a: TRow);
var i: integer;
begin
  for i := 1 to 6 do
    a[i] := i;
end;
begin
  writeln('start');
  Fill(m);
  writeln('never');
end.
