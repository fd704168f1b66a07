// seekeof skips blanks and line ends, so numbers followed by spaces and blank lines are read
// with read while not seekeof; seekeoln skips spaces only. eof after a last line end: TRUE once
// readln has taken it.
var x, s, k: integer;
begin
  s := 0; k := 0;
  while not seekeoln do
  begin
    read(x);
    k := k + 1;
  end;
  writeln('в строке ', k, ' числа');
  while not seekeof do
  begin
    read(x);
    s := s + x;
  end;
  writeln('сумма ', s, ', eof = ', eof);
end.
