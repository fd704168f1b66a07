// eof and eoln on input from a file: the first line read number by number while not eoln,
// the rest line by line while not eof; the last line has no line end, after which eof is TRUE
// and a last readln that has nothing left to wait for ends quietly.
var x, n, s: integer;
begin
  n := 0; s := 0;
  while not eoln do
  begin
    read(x);
    n := n + 1;
    writeln('в первой строке: ', x);
  end;
  readln;
  writeln('eof = ', eof, ', eoln = ', eoln);
  while not eof do
  begin
    readln(x);
    s := s + x;
    writeln(x, ' eof = ', eof, ' eoln = ', eoln);
  end;
  writeln(n, ' ', s);
  readln;
end.
