{ Past the 100,000 recorded steps a file is written, closed, read back and printed. }
program FilesPast;
var
  i, s, t: longint;
  f: text;
begin
  s := 0;
  for i := 1 to 60000 do
    s := (s + i) mod 997;
  assign(f, 'past.txt');
  rewrite(f);
  writeln(f, s);
  close(f);
  reset(f);
  readln(f, t);
  close(f);
  writeln(t)
end.
