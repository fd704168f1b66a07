// expect runtime error 10:3 Координата в gotoxy (0) не подходит
// gotoxy takes coordinates from 1 to 255 (a range check error in Free Pascal); within that but
// outside the screen it is ignored.
uses crt;
var x: integer;
begin
  x := 300 - 200;
  gotoxy(x, 1);
  writeln('ok');
  gotoxy(x - 100, 1);
  writeln('never');
end.
