// expect runtime error 6:3 Число «99999999999999999999» во входных данных слишком велико для «x»: в integer помconst K: integer = 5;ещаются числа от -2147483648 до 2147483647.
// Twenty digits are a number too large for integer, not "not a number".
var x: integer;
begin
  writeln('x?');
  read(x);
  writeln(x)
end.
%%
999999999999999999999999999» во входных данных слишком велико для «x»: в integer помconst K: integer = 5;ещаются числа от -2147483648 до 2147483647.
// Twenty digits are a number too large for integer, not "not a number".
var x: integer;
begin
  writeln('x?');
  read(x);
  writeln(x)
end.
%%
9999999999999
