// uses crt: clrscr, textcolor with crt's colours, textbackground, gotoxy and delay are steps
// that print nothing, as Free Pascal's crt does when its output is not a terminal.
uses crt;
var i: integer;
begin
  clrscr;
  textcolor(yellow);
  textbackground(blue);
  writeln('a');
  gotoxy(1, 1);
  delay(100);
  for i := 1 to 2 do writeln(i);
  clrscr;
  writeln('b');
end.
