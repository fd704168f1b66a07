// expect error 5:3 Директива «{$endif}» без {$ifdef} или {$if} перед ней.
// An {$endif} that closes nothing.
begin
  writeln(1);
  {$endif}
end.
