// expect error 6:11 «wherex» — функция модуля crt, она здесь не поддерживается
// crt's wherex is named as crt's and unsupported, not as a variable to declare.
uses crt;
begin
  gotoxy(5, 2);
  writeln(wherex)
end.
