// expect error 4:8 Указатели (nil) не поддерживаются: nil здесь можно только присвоить динамическому массиву, a := nil, — тогда он пуст.
var x: integer;
begin
  x := nil;
end.
