// char(n), a cast, is the character with that code, as chr(n); of a character, that character.
var s: string; i, d: integer; c: char;
begin
  s := '';
  d := 2024;
  while d > 0 do
  begin
    s := char(d mod 10 + 48) + s;
    d := d div 10;
  end;
  c := char('z');
  for i := 0 to 2 do
    write(char(ord('a') + i));
  writeln(' ', s, ' ', c, char(33));
end.
