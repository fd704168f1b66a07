// expect error 4:11
// A string without its closing apostrophe.
begin
  writeln('Hello);
end.
