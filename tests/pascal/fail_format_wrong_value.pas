// expect runtime error 6:3 Format: для «%.2f» нужно вещественное число (целое — через %d), а в списке под номером 1 — целое число.
uses sysutils;
var n: integer;
begin
  n := 2; writeln(Format('%d', [n]));
  writeln(Format('%.2f', [n]));
end.
