program Files;
var
  f, g: text;
  x, sum: integer;
  s: string;
  c: char;
begin
  assign(f, 'input.txt');
  reset(f);
  readln(f, s);
  sum := 0;
  while not seekeof(f) do
  begin
    read(f, x);
    sum := sum + x;
  end;
  close(f);
  assign(g, 'output.txt');
  rewrite(g);
  writeln(g, s, ' ', sum:5);
  close(g);
  append(g);
  write(g, 'more');
  close(g);
  reset(g);
  while not eof(g) do
  begin
    read(g, c);
    if eoln(g) then
      readln(g);
  end;
  assign(input, 'input.txt');
  reset(input);
  readln(s);
  assign(output, 'copy.txt');
  rewrite(output);
  writeln(s);
  close(output);
end.
%%
5
%%file input.txt
Числа
1 2 3
 4
%%file other.txt
x
