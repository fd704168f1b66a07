// Reals as PascalABC.NET prints them: at most 15 significant digits, no trailing zeros.
begin
  writeln(2.0);
  writeln(1 / 3);
  writeln(0.1 + 0.2);
  writeln(sqrt(2));
  writeln(-2.5);
  writeln(1e20);
  writeln(1.5e-7);
  writeln(0.0001);
  writeln(123456789.125);
  writeln(3.14159:8:2, '|', 2.5:6, '|');
  var r := 6.0;
  r /= 4;
  println(r, Round(2.71828, 3), 2 ** 10);
  writeln(integer.MaxValue, ' ', integer.MinValue);
end.
