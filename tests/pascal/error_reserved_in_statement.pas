// expect error 4:3 «finalization» — слово Free Pascal для разделов модуля (unit); модули не поддерживаются, и именем оно быть не может.
var k: integer;
begin
  finalization := 1
end.
