// Constants give array bounds and values; a constant may be worked out from earlier ones.
const
  N = 3;
  M = N + 1;
  BOTTOM = -N;
  K = N * M - 2;
  TITLE = 'Table';
  LIMIT = 2.5;
  SHOW = true;
var
  t: array[1..N, 0..M] of integer;
  s: array[BOTTOM..N] of integer;
  i, j: integer;
  x: real;
begin
  writeln(TITLE, ' ', N, 'x', M + 1, ' ', K, ' ', SHOW);
  for i := 1 to N do
  begin
    for j := 0 to M do
    begin
      t[i, j] := i * j;
      write(t[i, j]:3);
    end;
    writeln;
  end;
  for i := BOTTOM to N do
    s[i] := i * K;
  writeln(s[BOTTOM], ' ', s[N]);
  x := LIMIT * 2;
  writeln(x:0:1);
end.
