// Two arrays of 33,000 cells passed by value: the call's step writes 66,000 cells, and only
// 65,535 were kept, so the body read values no step had written.
type T = array[1..33000] of integer;
var a, b: T; i: integer;
procedure Show(x, y: T);
begin
  writeln(x[33000] + y[33000]);
end;
begin
  for i := 1 to 33000 do begin a[i] := i; b[i] := 2 * i end;
  Show(a, b);
end.
