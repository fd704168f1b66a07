// expect error 4:1 Директива «{$ifdef DEBUG}» не закрыта: не хватает {$endif} до конца текста.
// An {$ifdef} without its {$endif} leaves out the rest of the file, end. with it.
begin
{$ifdef DEBUG}
  writeln(1)
end.
