// expect error 5:13 «x» — параметр, переданный по значению: его элементы — элементы массива вызывающей программы, а длину и весь массив здесь менять нельзя. Объявите его var.
type TInts = array of integer;
procedure Grow(x: TInts);
begin
  SetLength(x, 3);
end;
var a: TInts;
begin
  Grow(a);
end.
