// An array passed by value is the caller's array, as PascalABC.NET's arrays are references:
// what the procedure writes, the caller sees.
procedure Zero(a: array of integer);
begin
  for var i := 0 to a.Length - 1 do
    a[i] := 0;
end;

begin
  var a := Arr(1, 2, 3);
  Zero(a);
  a.Println;
end.
