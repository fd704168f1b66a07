// expect error 3:1 Директива «{$ifdef FPC}» не закрыта: не хватает {$endif} до конца текста.
// An {$ifdef} that holds end. must close right after it; notes after end. do not close it.
{$ifdef FPC}
begin
  writeln(1)
end.
notes
