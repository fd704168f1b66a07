// Block variables, var x := … with the type inferred, for var, +=, print and println.
begin
  var n := 5;
  var s := 0;
  for var i := 1 to n do
    s += i * i;
  println('Сумма квадратов:', s);
  var avg := s / n;
  writeln(avg);
  var word := 'Мама';
  var c := word[1];
  println(word.Length, c, word + c);
  for var i := 1 to 3 do
  begin
    var t := i * 10;
    print(t);
  end;
  println;
  var ok := s > 50;
  writeln(ok, ' ', not ok);
end.
