// An {$endif} right after end. closes the {$ifdef} that holds the program, as Free Pascal
// reads it; what follows is not part of the program.
{$ifdef FPC}
begin
  writeln(1)
end.
{$endif}
notes
