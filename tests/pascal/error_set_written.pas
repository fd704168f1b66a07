// expect error 5:11 Множество нельзя вывести через write
var s: set of char;
begin
  s := ['a'];
  writeln(s);
end.
