// {$R-} and {$Q-} switch the checks off for the statements after them: a value beyond a byte
// keeps its low bits, a sum beyond integer wraps; {$push} and {$pop} bring the checks back.
var
  b: byte;
  s: shortint;
  w: 1..10;
  i, k: integer;

procedure Show(x: byte);
begin
  writeln('x = ', x)
end;

begin
  k := 300;
  {$push}
  {$R-}
  b := k;
  s := k - 100;
  w := k;
  Show(k + 1);
  writeln(b, ' ', s, ' ', w);
  {$Q-}
  i := 2147483647;
  i := i + k;
  writeln(i);
  {$pop}
  {$RANGECHECKS OFF}
  b := 255;
  inc(b);
  writeln(b)
end.
