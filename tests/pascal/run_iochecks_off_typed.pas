{$I-}
// A typed file that is not there, opened under {$I-}: the run goes on and IOResult tells error 2.
program TypedMissing;
var
  f: file of integer;
  n: integer;
begin
  assign(f, 'absent.dat');
  reset(f);
  writeln('reset: ', IOResult);
  writeln('again: ', IOResult);
  rewrite(f);
  n := 7;
  write(f, n);
  close(f);
  reset(f);
  read(f, n);
  writeln('read ', n, ', ', IOResult);
  close(f);
end.
