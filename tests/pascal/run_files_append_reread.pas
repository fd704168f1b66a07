// A file written, added to with append, then read back in the same run with eof and eoln.
program AppendReread;
var
  f: text;
  line: string;
  c: char;
  count: integer;
begin
  assign(f, 'log.txt');
  rewrite(f);
  writeln(f, 'первая');
  close(f);
  append(f);
  writeln(f, 'вторая');
  write(f, 'ab');
  close(f);
  reset(f);
  count := 0;
  while not eof(f) do
  begin
    readln(f, line);
    count := count + 1;
    writeln(count, ': ', line);
  end;
  close(f);
  reset(f);
  while not eoln(f) do
  begin
    read(f, c);
    write(ord(c), ' ');
  end;
  writeln;
  close(f);
end.
