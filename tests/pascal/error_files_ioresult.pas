// expect error 5:6 IOResult (проверка ошибок ввода-вывода при {$I-}) не поддерживается
var f: text;
begin
  assign(f, 'a.txt'); reset(f);
  if ioresult <> 0 then writeln('no file');
end.
