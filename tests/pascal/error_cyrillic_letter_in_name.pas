// expect error 7:25
// The last letter of "suma" is a Russian а that looks like the Latin one; the column counts
// characters, not bytes, after the Russian text before it.
var suma: integer;
begin
  suma := 3;
  writeln('Сумма: ', sumа);
end.
