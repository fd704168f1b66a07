// A function with block variables of its own; overflow wraps as in .NET.
function Sum(n: integer): integer;
begin
  Result := 0;
  for var i := 1 to n do
    Result += i;
end;

procedure Show(s: string);
begin
  var line := '[' + s + ']';
  println(line, line.Length);
end;

begin
  var big := integer.MaxValue;
  big += 1;
  println(Sum(10), Sum(100), big);
  Show('abc');
end.
