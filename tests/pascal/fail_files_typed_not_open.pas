// expect runtime error 8:3 Файл «n.dat» не открыт (ошибка выполнения 103 Free Pascal)
// A typed file named but never opened: Free Pascal stops at the first read with error 103.
var f: file of real;
    x: real;
begin
  assign(f, 'n.dat');
  writeln('before');
  read(f, x);
  writeln(x);
end.
