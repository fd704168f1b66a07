// Two-dimensional and boolean arrays of declared types as parameters, real and boolean
// functions, exit(true) from a loop, inc on a var parameter and on an element, calls without
// parameters with and without (), functions in for bounds, while and until, a function called
// as a statement.
program edge;
type
  TGrid = array[1..2, 1..3] of integer;
  TFlags = array[0..4] of boolean;
var
  g: TGrid;
  i, j, total: integer;
  flags: TFlags;
  x: real;

procedure FillGrid(var m: TGrid);
var i, j: integer;
begin
  for i := 1 to 2 do
    for j := 1 to 3 do
      m[i, j] := i * 10 + j;
end;

function GridSum(const m: TGrid): integer;
var i, j: integer;
begin
  GridSum := 0;
  for i := 1 to 2 do
    for j := 1 to 3 do
      GridSum := GridSum + m[i, j];
end;

function Half(v: real): real;
begin
  Half := v / 2;
end;

function AnyTrue(const f: TFlags): boolean;
var k: integer;
begin
  for k := 0 to 4 do
    if f[k] then exit(true);
  AnyTrue := false;
end;

procedure Bump(var n: integer; by: integer);
begin
  inc(n, by);
  total := total + 1;
end;

function Twice(n: integer): integer;
begin
  Twice := 2 * n;
end;

procedure Hello();
begin
  writeln('hello');
end;

function Counter: integer;
begin
  total := total + 100;
  Counter := total;
end;

begin
  total := 0;
  FillGrid(g);
  writeln(GridSum(g));
  x := Half(7);
  writeln(x:0:2, ' ', Half(Twice(3)):0:1);
  for i := 0 to 4 do flags[i] := false;
  writeln(AnyTrue(flags));
  flags[3] := true;
  writeln(AnyTrue(flags));
  i := 5;
  Bump(i, 3);
  Bump(g[2, 3], i);
  writeln(i, ' ', g[2, 3], ' ', total);
  Hello;
  Hello();
  j := 0;
  for i := 1 to Twice(2) do j := j + i;
  writeln(j);
  while Twice(j) < 100 do j := j + 7;
  writeln(j);
  repeat j := j - Twice(1) until Twice(j) < 50;
  writeln(j);
  Twice(5);
  Counter;
  writeln(Counter, ' ', total);
  writeln(Twice(Twice(Twice(1))));
end.
