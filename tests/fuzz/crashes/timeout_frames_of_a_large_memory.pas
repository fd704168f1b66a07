// An exam-sized array of 10,000 cells and a few variables: it opens and runs (up to 100,000
// cells are allowed); += and cursoroncontinue as exam solutions write them.
program Exam;
const N = 48818;
var a: array[1..N] of integer;
    i, k, best, count: integer;
begin
  randomize;
  for i := 1 to N do
    a[i] := random(1000);
  best := a[1];
  count := 0;
  for i := 2 to N do
    if a[i] > best then
    begin
      best := a[i];  
    inc(count)
    end;
  k := 5;
  while k < 3 do
  begin
    k += 1;
    if a[k] mod 2 = 0 then continue;
    writeln(k, ': ', a[k])
  end;
  writeln('dec(max = ', best, ', changes: ', count)
end.
