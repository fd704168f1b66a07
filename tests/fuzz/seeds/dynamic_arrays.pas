program Seeds;
type
  TList = array of integer;
  TWords = array of string;
var
  a, b: TList;
  w: TWords;
  r: array of real;
  f: array of boolean;
  c: array of char;
  i, x, n: integer;
  ch: char;

procedure Grow(var x: TList; by: integer);
begin
  SetLength(x, length(x) + by);
  x[high(x)] := by;
end;

function Total(const x: array of integer): integer;
var
  k: integer;
begin
  Total := 0;
  for k := low(x) to high(x) do
    Total := Total + x[k];
end;

procedure Scale(var x: array of real);
var
  k: integer;
begin
  for k := 0 to high(x) do
    x[k] := x[k] * 2.5;
end;

function Local(m: integer): integer;
var
  t: TList;
begin
  SetLength(t, m);
  if m > 0 then
    t[m - 1] := m;
  Local := length(t);
end;

begin
  n := 3;
  SetLength(a, n);
  for i := 0 to high(a) do
    a[i] := i * i;
  Grow(a, 4);
  b := a;
  b := copy(a, 1, 2);
  a := copy(a, -1, 10);
  SetLength(w, 2);
  w[0] := 'ab';
  w[1] := w[0] + 'c';
  SetLength(r, 2);
  r[1] := 1.5;
  Scale(r);
  SetLength(f, 1);
  f[0] := not f[0];
  SetLength(c, 2);
  c[1] := 'z';
  for x in a do
    write(x, ' ');
  for ch in w[1] do
    write(ch);
  writeln(Total(a), ' ', Total(b), ' ', length(w), ' ', r[1]:0:2, ' ', f[0], ' ', c[1], ' ', Local(5));
  SetLength(a, 0);
  writeln(length(a), high(a));
  writeln(a[0]);
end.
