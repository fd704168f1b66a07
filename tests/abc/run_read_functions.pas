// ReadInteger, ReadlnReal and ReadString with and without a prompt; Random(a, b) stays in range.
begin
  var a := ReadInteger;
  var x: real;
  x := ReadlnReal('x =');
  var name := ReadString('Имя:');
  println(a + 1, x * 2, name);
  var k := Random(5, 7);
  var inRange := (k >= 5) and (k <= 7);
  println(inRange);
  assert(inRange);
  var m := 0;
  for var i := 1 to 100 do
    if Random(1, 3) = 3 then
      Inc(m);
  assert((m > 0) and (m < 100), 'Random(1, 3)');
end.
