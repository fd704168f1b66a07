// Swap(a, b) of two variables and of two elements: three steps on its line through «swap».
begin
  var a := 1;
  var b := 2;
  Swap(a, b);
  var m: array[1..3] of integer;
  for var i := 1 to 3 do
    m[i] := i * i;
  Swap(m[1], m[3]);
  println(a, b, m[1], m[2], m[3]);
end.
