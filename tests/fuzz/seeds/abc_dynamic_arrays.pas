begin
  var a := new integer[5];
  for var i := 0 to a.Length - 1 do
    a[i] := 10 - i;
  a.Println;
  var r := ArrRandom(4, 1, 6);
  var s := 0;
  foreach var x in r do
    s += x;
  var words := Arr('one', 'two');
  words.Print;
  var flags := ArrFill(2, true);
  flags.Println;
  var b: array of real;
  b := Arr(1.5, 2.5, 3);
  b.Println;
  foreach var c in 'word' do
    print(c);
  SetLength(a, 2);
  println(a.Length, Low(a), High(a), s >= 4);
  a := new integer[0];
  println(a[0]);
end.
