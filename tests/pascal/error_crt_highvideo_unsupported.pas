// expect error 5:3 «highvideo» — процедура модуля crt, она здесь не поддерживается
// crt's highvideo is named as crt's and unsupported, not as an unknown procedure.
uses crt;
begin
  highvideo;
  writeln('!')
end.
