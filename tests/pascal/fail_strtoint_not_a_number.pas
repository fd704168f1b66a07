// expect runtime error 6:3 StrToInt: строка '12a' — не целое число.
uses sysutils;
var s: string;
begin
  s := '12a';
  writeln(StrToInt(s));
end.
