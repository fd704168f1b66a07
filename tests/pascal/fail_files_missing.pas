// expect runtime error 7:3 Файл «nothere.txt» не найден (ошибка выполнения 2 Free Pascal)
// A file that is not beside the program: reset stops the run as Free Pascal's error 2.
var f: text;
    x: integer;
begin
  assign(f, 'nothere.txt');
  reset(f);
  read(f, x);
end.
