// expect error 4:16 #
// Character codes like #13 are not part of this Pascal.
begin
  writeln('a', #13);
end.
