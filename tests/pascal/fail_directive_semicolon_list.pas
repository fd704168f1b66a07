// expect runtime error 14:3 Переполнение: результат не помещается даже в 64-битное целое.
// In {$R-;Q-;H+} only the switch before the first semicolon counts, as in Free Pascal: range
// checks are off, overflow checks stay on, and string stays short (255 letters at most).
{$R-;Q-;S-;H+}
var b: byte; k: integer; i: int64; s: string;
begin
  k := 300;
  b := k;
  writeln(b);
  s := '';
  for k := 1 to 300 do s := s + 'x';
  writeln(length(s));
  i := 9223372036854775807;
  i := i + 1;
  writeln('never')
end.
