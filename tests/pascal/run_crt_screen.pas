// With crt, output that is not a terminal still goes through crt's screen of 80 columns and 25
// rows: a line fuller than 80 characters is broken, an exactly full line and its writeln make an
// empty line, every line end from the 25th row on is followed by a carriage return, clrscr puts
// the cursor at the top, gotoxy moves it and is ignored outside the screen.
uses crt;
var i, k: integer;
begin
  for i := 1 to 81 do write('x');
  writeln;
  for i := 1 to 80 do write('y');
  writeln;
  for k := 1 to 30 do writeln(k);
  clrscr;
  writeln('top');
  write('abc');
  gotoxy(100, 1);
  for i := 1 to 85 do write('A');
  writeln;
  gotoxy(75, 24);
  for i := 1 to 10 do write('C');
  writeln;
  writeln('D');
  gotoxy(1, 1);
  writeln('E');
end.
