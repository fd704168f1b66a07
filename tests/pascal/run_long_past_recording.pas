{ An olympiad-sized run: far more steps than are recorded. What it prints and the file it
  writes after the recorded steps come out whole, as Free Pascal prints and writes them. }
program LongPastRecording;
var
  sieve: array[2..200000] of boolean;
  i, j, count, last: longint;
  f: text;
begin
  writeln('Простые числа до 200000');
  for i := 2 to 200000 do
    sieve[i] := true;
  i := 2;
  while i * i <= 200000 do
  begin
    if sieve[i] then
    begin
      j := i * i;
      while j <= 200000 do
      begin
        sieve[j] := false;
        j := j + i
      end
    end;
    i := i + 1
  end;
  count := 0;
  last := 0;
  assign(f, 'primes.txt');
  rewrite(f);
  for i := 2 to 200000 do
    if sieve[i] then
    begin
      count := count + 1;
      last := i;
      if count mod 1000 = 0 then
        writeln(f, count, ': ', i)
    end;
  close(f);
  writeln('Всего: ', count);
  writeln('Последнее: ', last)
end.
