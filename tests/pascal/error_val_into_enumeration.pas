// expect error 6:14 «val» в значение перечисления (по его имени) здесь не поддерживается: val читает только числа.
// Free Pascal's val also reads an enumeration's value by its name; rowswap's reads numbers only.
type Tx = (one, two, three);
var a: Tx; err: word;
begin
  val('one', a, err);
  writeln(ord(a), ' ', err)
end.
