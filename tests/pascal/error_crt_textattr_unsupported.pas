// expect error 5:3 «textattr» — переменная модуля crt, она здесь не поддерживается
// crt's textattr is named as crt's and unsupported, not as a variable to declare.
uses crt;
begin
  textattr := 14;
  writeln('!')
end.
