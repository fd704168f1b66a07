// The short program «##»: statements only; ReadInteger with a prompt.
##
var n := ReadInteger('Введите n:');
var f := 1;
for var i := 2 to n do
  f *= i;
println(n, f);
