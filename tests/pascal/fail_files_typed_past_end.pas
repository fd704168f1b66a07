// expect runtime error 11:5 Файл «few.dat» закончился (ошибка выполнения 100 Free Pascal): записей в нём 3
// A typed file read one record past its end: Free Pascal stops with run-time error 100.
var f: file of integer;
    i, x: integer;
begin
  assign(f, 'few.dat');
  rewrite(f);
  write(f, 1, 2, 3);
  seek(f, 0);
  for i := 1 to 4 do begin
    read(f, x);
    writeln(x);
  end;
end.
