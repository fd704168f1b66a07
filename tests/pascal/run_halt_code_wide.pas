// A code over 255 ends with 255, as Free Pascal's program does on Linux.
// expect exit code 255
begin
  writeln('over');
  halt(1000)
end.
