// Dynamic arrays of the school core: new T[n] (all zero), Arr, ArrFill, a.Length, Low and High,
// SetLength keeping the elements, a.Print and a.Println (a space between, none between chars),
// foreach over an array and a string, an array passed to a var parameter.
procedure Twice(var x: array of integer);
begin
  for var i := 0 to x.Length - 1 do
    x[i] *= 2;
end;

begin
  var n := 4;
  var a := new integer[n];
  a.Println;
  for var i := 0 to a.Length - 1 do
    a[i] := i * i;
  a.Println;
  println(Low(a), High(a), Length(a));
  SetLength(a, 6);
  a.Print;
  println;
  Twice(a);
  a.Println;
  var sum := 0;
  foreach var x in a do
    sum += x;
  println(sum);
  var r := Arr(1.5, 2.25);
  r.Println;
  var words: array of string;
  words := ArrFill(3, 'ab');
  words[1] := 'cd';
  words.Println;
  var letters := Arr('x', 'y', 'z');
  letters.Println;
  var flags := Arr(true, false);
  flags.Println;
  foreach var c in 'abc' do
    print(c);
  println;
  a := new integer[2];
  a.Println;
end.
