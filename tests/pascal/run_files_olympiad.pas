// An olympiad's way: the standard input and output given files, then read and write as usual.
program Olympiad;
var
  n, i, x, best: integer;
begin
  assign(input, 'input.txt');
  reset(input);
  assign(output, 'output.txt');
  rewrite(output);
  readln(n);
  best := -1;
  for i := 1 to n do
  begin
    read(x);
    if x > best then
      best := x;
  end;
  writeln(best);
  while not seekeof do
  begin
    read(x);
    write(x, ' ');
  end;
  writeln;
  close(output);
end.
