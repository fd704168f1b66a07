// Open array parameters: const, var and by value; any one-dimensional array of the element
// type, indexed from 0, with low, high and length; passed on; of reals and of records.
type TPupil = record name: string; mark: integer end;
var a: array[1..5] of integer; b: array[-2..2] of integer; r: array[0..1] of real;
  p: array[1..2] of TPupil; i: integer;

function Sum(const x: array of integer): integer;
var i, s: integer;
begin
  s := 0;
  for i := 0 to high(x) do
    s := s + x[i];
  Sum := s;
end;

function MaxOf(x: array of integer): integer;
var i, m: integer;
begin
  m := x[low(x)];
  for i := 1 to length(x) - 1 do
    if x[i] > m then m := x[i];
  MaxOf := m;
end;

procedure Fill(var x: array of integer; v: integer);
var i: integer;
begin
  for i := 0 to high(x) do
    x[i] := v + i;
end;

procedure Twice(var x: array of integer);
begin
  Fill(x, 100);
  writeln('sum inside ', Sum(x), ' of ', length(x));
end;

function Avg(const x: array of real): real;
var i: integer; s: real;
begin
  s := 0;
  for i := 0 to high(x) do s := s + x[i];
  Avg := s / length(x);
end;

function Best(const ps: array of TPupil): string;
var i, k: integer;
begin
  k := 0;
  for i := 1 to high(ps) do
    if ps[i].mark > ps[k].mark then k := i;
  Best := ps[k].name;
end;

begin
  for i := 1 to 5 do a[i] := i * i;
  writeln(Sum(a), ' ', MaxOf(a));
  Fill(b, 10);
  writeln(b[-2], ' ', b[2], ' ', Sum(b));
  Twice(a);
  writeln(a[1], ' ', a[5]);
  r[0] := 1.5; r[1] := 2.5;
  writeln(Avg(r):0:2);
  p[1].name := 'Ann'; p[1].mark := 4; p[2].name := 'Bob'; p[2].mark := 5;
  writeln(Best(p));
end.
