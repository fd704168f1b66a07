// expect error 5:3 Процедура fillchar (заполнение памяти байтами) не поддерживается
// fillchar, a standard routine of Free Pascal, is named as unsupported, not as undeclared.
var used: array[1..100] of boolean;
begin
  fillchar(used, sizeof(used), false);
  writeln(used[1]);
end.
