// expect error 3:1 Директива «{$SCOPEDENUMS ON}» здесь не поддерживается: уберите её.
// A directive this Pascal does not follow is refused by name, never read as a comment.
{$SCOPEDENUMS ON}
begin
  writeln(1)
end.
