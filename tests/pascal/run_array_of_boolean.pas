// An array of boolean: the sieve of Eratosthenes up to 30.
const N = 30;
var prime: array[2..N] of boolean; i, j: integer;
begin
  for i := 2 to N do
    prime[i] := true;
  for i := 2 to 5 do
    if prime[i] then
    begin
      j := i * i;
      while j <= N do
      begin
        prime[j] := false;
        j := j + i;
      end;
    end;
  for i := 2 to N do
    if prime[i] then
      write(i, ' ');
  writeln;
  writeln(prime[29], ' ', prime[30]);
end.
