// A dynamic array goes to an open array parameter (const and var) and, of a type named, to a
// var parameter that may change its length; a routine has a dynamic array of its own.
program DynamicParameters;
type
  TInts = array of integer;
var
  a: TInts;
  i: integer;

procedure Fill(var x: TInts; n: integer);
var
  k: integer;
begin
  SetLength(x, n);
  for k := 0 to high(x) do
    x[k] := k * k;
end;

procedure Twice(var x: array of integer);
var
  k: integer;
begin
  for k := low(x) to high(x) do
    x[k] := x[k] * 2;
end;

function Sum(const x: array of integer): integer;
var
  k: integer;
begin
  Sum := 0;
  for k := 0 to high(x) do
    Sum := Sum + x[k];
end;

function Evens(n: integer): integer;
var
  e: array of integer;
  k, count: integer;
begin
  SetLength(e, n);
  count := 0;
  for k := 0 to n - 1 do
    if k mod 2 = 0 then
    begin
      e[count] := k;
      count := count + 1;
    end;
  SetLength(e, count);
  Evens := length(e);
end;

procedure Show(x: TInts);
var
  k: integer;
begin
  for k := 0 to high(x) do
    write(x[k], ' ');
  writeln;
end;

begin
  Fill(a, 5);
  Show(a);
  Twice(a);
  Show(a);
  writeln(Sum(a), ' ', length(a));
  Fill(a, 2);
  Show(a);
  writeln(Evens(7));
  for i := 0 to high(a) do
    a[i] := a[i] + 1;
  Show(a);
end.
