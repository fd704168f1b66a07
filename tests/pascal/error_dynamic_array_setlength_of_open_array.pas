// expect error 5:13 «x» — открытый массив-параметр (array of …): его длину задаёт вызывающая программа. Чтобы менять её здесь, объявите тип, например type TArr = array of integer, и параметр var x: TArr.
// As in Free Pascal, an open array parameter takes the caller's array as it is.
procedure Grow(var x: array of integer);
begin
  SetLength(x, 5);
end;
var a: array of integer;
begin
  Grow(a);
end.
