// expect error 11:8 Параметр «a» процедуры «Swap» передаётся по ссылке (var)
// A var parameter needs a variable, not an expression.
procedure Swap(var a, b: integer);
var t: integer;
begin
  t := a; a := b; b := t;
end;
var x, y: integer;
begin
  x := 1; y := 2;
  Swap(x + 1, y);
end.
