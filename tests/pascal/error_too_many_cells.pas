// expect error 4:5 Слишком много ячеек памяти: можно не больше 1048576
// 1,048,576 cells in an array and one more variable are over the limit.
var a: array[1..1048576] of integer;
    i: integer;
begin
  i := 1;
  a[i] := 0
end.
