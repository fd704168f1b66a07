// inc and dec step a char by its code, as in Free Pascal: counting letters, a Caesar shift.
var c: char; s: string; i: integer; count: array['a'..'e'] of char;
begin
  c := 'a';
  inc(c);
  write(c);
  inc(c, 3);
  dec(c);
  writeln(c);
  s := 'abc';
  for i := 1 to length(s) do
    inc(s[i], 2);
  writeln(s);
  for c := 'a' to 'e' do
    count[c] := '0';
  inc(count['b']);
  inc(count['b']);
  writeln(count['a'], count['b']);
end.
