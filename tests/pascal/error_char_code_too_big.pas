// expect error 3:16 от 0 до 255
begin
  writeln('a', #300);
end.
