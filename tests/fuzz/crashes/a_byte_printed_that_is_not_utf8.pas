// exp6 от 0 до 255
begin
  writeln('a', #150);
end.
