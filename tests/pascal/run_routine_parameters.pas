// Value, var and const parameters; a var parameter on array elements; arrays of a declared
// type by value (a copy), by var and by const.
type
  TRow = array[1..5] of integer;
var
  m: TRow;
  x, y, k: integer;
  r: real;

procedure Swap(var a, b: integer);
var t: integer;
begin
  t := a;
  a := b;
  b := t;
end;

procedure Fill(var a: TRow; start: integer);
var i: integer;
begin
  for i := 1 to 5 do
    a[i] := start + i * i;
end;

procedure Print(const a: TRow);
var i: integer;
begin
  for i := 1 to 5 do
    write(a[i]:4);
  writeln;
end;

procedure Spoil(a: TRow; n: integer);
begin
  a[1] := -1;
  n := n * 100;
  writeln('inside: ', a[1], ' ', n);
end;

procedure Average(a, b: real; var result: real);
begin
  result := (a + b) / 2;
end;

begin
  x := 1;
  y := 2;
  Swap(x, y);
  writeln(x, ' ', y);
  Fill(m, 10);
  Print(m);
  Swap(m[1], m[5]);
  Print(m);
  k := 7;
  Spoil(m, k);
  Print(m);
  writeln(k);
  Average(3, 4, r);
  writeln(r:0:2);
end.
