// expect runtime error 7:3 (строка 2, символ 2) есть символ «ü», которого нет в кодировке Windows-1251 (not in FPC)
// The input's letters must be Windows-1251 ones too, as the program holds them.
program Names;
var s: string;
begin
  writeln('Имя?');
  readln(s);
  writeln(s);
end.
