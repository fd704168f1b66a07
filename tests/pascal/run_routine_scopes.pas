// Scopes: locals hide globals, the same names in two routines, globals changed by a
// procedure, parameters named as globals, mutual recursion through forward.
var
  n, k: integer;

function IsEven(n: integer): boolean; forward;

function IsOdd(n: integer): boolean;
begin
  if n = 0 then IsOdd := false else IsOdd := IsEven(n - 1);
end;

function IsEven(n: integer): boolean;
begin
  if n = 0 then IsEven := true else IsEven := IsOdd(n - 1);
end;

procedure First;
var k: integer;
begin
  k := 1;
  n := n + k;
  writeln('First: k = ', k, ', n = ', n);
end;

procedure Second;
var k: integer;
const n = 50;
begin
  k := 2;
  writeln('Second: k = ', k, ', n = ', n);
end;

procedure Show(k: integer);
begin
  k := k * 10;
  writeln('Show: ', k);
end;

begin
  n := 10;
  k := 7;
  First;
  Second;
  Show(k);
  writeln('main: k = ', k, ', n = ', n);
  writeln(IsEven(10), ' ', IsOdd(7), ' ', IsEven(3));
end.
