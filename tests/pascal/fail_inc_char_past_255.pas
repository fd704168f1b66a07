// expect runtime error 6:3 inc: символа с кодом 256 нет, коды символов — от 0 до 255.
var c: char;
begin
  c := #254; inc(c);
  writeln(ord(c));
  inc(c);
  writeln(ord(c));
end.
