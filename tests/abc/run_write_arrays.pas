// write and print of a whole array, as PABCSystem writes it: [1,2,3], reals in .NET's form,
// the first hundred elements and ,... past them.
begin
  var a := Arr(1, 2, 3);
  writeln(a);
  print(a);
  println;
  var r := Arr(0.5, 2);
  writeln('r = ', r);
  var e := new integer[0];
  writeln(e);
  var b := ArrFill(120, 7);
  writeln(b);
end.
