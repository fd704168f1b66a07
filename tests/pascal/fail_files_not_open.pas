// expect runtime error 8:3 Файл «numbers.txt» не открыт (ошибка выполнения 103 Free Pascal)
// assign names the file, but only reset opens it for reading.
var f: text;
    x: integer;
begin
  writeln('before');
  assign(f, 'numbers.txt');
  read(f, x);
end.
