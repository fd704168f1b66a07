// expect runtime error 7:3
// Each index is checked on its own: a[2, 6] is wrong although a[3, 1] lies there in memory.
var a: array[1..3, 1..5] of integer; i, j: integer;
begin
  i := 2; j := 6;
  writeln('start');
  a[i, j] := 1;
end.
