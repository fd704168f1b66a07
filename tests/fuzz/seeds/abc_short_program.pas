##
var n := ReadInteger('n =');
var s := 0.0;
for var i := 1 to n do
begin
  var t := 1 / i;
  s += t ** 2;
end;
println(n, s, integer.MaxValue, Random(1, 6) <= 6);
assert(s > 0, 'сумма');
