// expect error 6:1 Директива «{$else}» после {$else} того же «{$ifdef X}» (строка 3).
// One {$else} to an {$ifdef}.
{$ifdef X}
{$else}
begin
{$else}
{$endif}
  writeln(1)
end.
