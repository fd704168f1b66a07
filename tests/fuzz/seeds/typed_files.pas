program Typed;
type
  TColor = (red, green, blue);
  TRec = record
    s: string[4];
    n: word;
    c: TColor;
    r: real;
    b: boolean;
  end;
var
  f: file of integer;
  g: file of TRec;
  x, i: integer;
  r: TRec;
begin
  assign(f, 'given.dat');
  reset(f);
  while not eof(f) do
  begin
    read(f, x);
    writeln(x, ' ', filepos(f), ' ', filesize(f));
  end;
  seek(f, 1);
  write(f, 7);
  seek(f, 4);
  write(f, 9);
  seek(f, 2);
  truncate(f);
  close(f);
  assign(g, 'recs.dat');
  rewrite(g);
  for i := 1 to 3 do
  begin
    r.s := 'ab';
    r.n := i;
    r.c := green;
    r.r := i / 2;
    r.b := odd(i);
    write(g, r);
  end;
  seek(g, 1);
  read(g, r);
  writeln(r.s, r.n, r.c, r.r:0:1, r.b);
  close(g);
end.
%%
%%file given.dat
ABCDEFGHIJKLMNO
