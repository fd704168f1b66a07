// A file read with read and readln: a number left on the line, the rest of a line as a string,
// eof and eoln of the file; the answers written to another file and closed.
program FilesReadWrite;
var
  f, g: text;
  n, i, x, sum: integer;
  title: string;
begin
  assign(f, 'data.txt');
  reset(f);
  readln(f, title);
  read(f, n);
  sum := 0;
  for i := 1 to n do
  begin
    read(f, x);
    sum := sum + x;
  end;
  writeln('eoln: ', eoln(f), ', eof: ', eof(f));
  readln(f);
  readln(f, title);
  writeln('last line: ', title, ', eof: ', eof(f));
  close(f);
  assign(g, 'result.txt');
  rewrite(g);
  writeln(g, 'Сумма ', n, ' чисел: ', sum);
  write(g, 'среднее = ', sum / n:0:2);
  writeln(g);
  close(g);
  writeln('done');
end.
