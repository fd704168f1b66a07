{ An olympiad's memory: an array of 1,000,001 cells, filled and summed far past the steps that
  are recorded, then a few answers printed. }
program MillionCells;
const
  N = 1000001;
var
  a: array[1..N] of longint;
  i: longint;
  sum: int64;
  best: longint;
begin
  a[1] := 7;
  for i := 2 to N do
    a[i] := (a[i - 1] * 31 + i) mod 1000003;
  sum := 0;
  best := 1;
  for i := 1 to N do
  begin
    sum := sum + a[i];
    if a[i] > a[best] then
      best := i
  end;
  writeln('a[1000001] = ', a[N]);
  writeln('sum = ', sum);
  writeln('max at ', best, ': ', a[best])
end.
