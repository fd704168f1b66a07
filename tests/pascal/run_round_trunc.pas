// round takes a half to the even neighbour; trunc drops the fraction toward zero.
var x: real; i, k: integer;
begin
  for i := -3 to 3 do
  begin
    x := i + 0.5;
    write(round(x), ' ');
  end;
  writeln;
  x := 2.6;
  writeln(round(x), ' ', round(-x), ' ', trunc(x), ' ', trunc(-x));
  x := 0.99;
  writeln(trunc(x), ' ', trunc(-x), ' ', round(x));
  x := 7.5;
  k := round(x) * 2 + trunc(x);
  writeln(k);
end.
