// Into a file or a pipe, crt's gotoxy to the row right below the cursor writes a line feed;
// to any other row, or within the row, it writes nothing.
uses crt;
var k: integer;
begin
  write('a');
  gotoxy(5, 2);
  write('b');
  gotoxy(1, 4);
  write('c');
  gotoxy(1, 4);
  write('d');
  writeln;
  gotoxy(1, 6);
  write('e');
  for k := 1 to 3 do
  begin
    gotoxy(1, 6 + k);
    write(k)
  end;
  gotoxy(1, 1);
  gotoxy(1, 2);
  writeln('f')
end.
