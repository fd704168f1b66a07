// {$I-} as olympiad programs write it: a missing file, a wrong number, a closed file do not
// stop the run; IOResult gives Free Pascal's code (2, 106, 103, 102) and clears it, and while
// an error waits each read and written value is skipped (an ioresult among them takes it).
{$I-,Q-,R-}
var f, g: text;
    a, b: integer;
    c: word;
    x: real;
    s: string;
begin
  a := 7; x := 2.5;
  read(a); c := IOResult;
  read(x);
  writeln(c, ' ', a, ' ', IOResult, ' ', x:0:2);
  readln(s); writeln('[', s, ']');
  read(a); writeln('hidden'); c := IOResult;
  writeln(c, ' ', a);
  assign(f, 'data.txt'); reset(f);
  read(f, b); c := IOResult;
  writeln(c, ' ', b);
  readln(f, b); writeln(IOResult, ' ', b, ' ', eof(f));
  close(f); writeln(IOResult);
  close(f); writeln(IOResult);
  reset(g); writeln(IOResult);
  {$R+}
  {$IOCHECKS OFF}
  assign(f, 'nope.txt'); append(f); writeln(IOResult);
  reset(f);
  if eof(f) then writeln('skipped while the error waits');
  {$I+}
  if IOResult <> 0 then writeln('no file') else writeln('file');
  writeln('again ', IOResult);
end.
