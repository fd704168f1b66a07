// expect refusal DOS (866)
// A program saved by the Free Pascal text IDE on a Russian Windows.
begin
  writeln('Привет, мир! Это программа в кодировке DOS.');
end.
