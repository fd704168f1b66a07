// expect runtime error 8:3 открыт для записи, из него нельзя читать (ошибка выполнения 104
// A file opened by rewrite cannot be read until it is closed and opened by reset.
var f: text;
    x: integer;
begin
  assign(f, 'out.txt');
  rewrite(f);
  readln(f, x);
end.
