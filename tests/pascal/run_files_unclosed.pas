// A file written and never closed: Free Pascal writes only its full buffers of 256 bytes, so
// the last lines are lost; a closed one keeps all.
program Unclosed;
var
  f, g: text;
  i: integer;
begin
  assign(f, 'lost.txt');
  rewrite(f);
  assign(g, 'kept.txt');
  rewrite(g);
  for i := 1 to 60 do
  begin
    writeln(f, i, ' ', i * i);
    writeln(g, i);
  end;
  close(g);
  writeln('written');
end.
