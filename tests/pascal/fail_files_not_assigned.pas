// expect runtime error 5:3 Файлу «f» не дано имя (ошибка выполнения 102 Free Pascal)
// reset before assign: the file has no name yet.
var f: text;
begin
  reset(f);
end.
