// expect error 3:1 Не понимаю условие «{$if DEBUG >}»
// {$if} takes defined(NAME), numbers and FPC_FULLVERSION, not, and, or.
{$if DEBUG > }
{$endif}
begin
end.
