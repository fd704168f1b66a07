// expect runtime error 10:3 Номер символа вне строки: s[6]
// An index beyond what a string[N] can hold stops the program, as -Cr does.
var
  s: string[5];
  i: integer;
begin
  s := 'abc';
  i := 6;
  writeln('before');
  s[i] := 'x';
  writeln('after');
end.
