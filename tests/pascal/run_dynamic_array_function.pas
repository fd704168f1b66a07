// A function returns a dynamic array: SetLength and elements through Result or the function's
// name, the array taken whole by a := f(…) at the return.
program FunctionResults;
type
  TInts = array of integer;

function Squares(n: integer): TInts;
var
  i: integer;
begin
  SetLength(Result, n);
  for i := 0 to n - 1 do
    Result[i] := i * i;
end;

function Evens(const x: array of integer): TInts;
var
  i: integer;
begin
  SetLength(Evens, 0);
  for i := 0 to high(x) do
    if x[i] mod 2 = 0 then
    begin
      SetLength(Evens, length(Evens) + 1);
      Evens[high(Evens)] := x[i];
    end;
end;

var
  a, b: TInts;
  i: integer;
begin
  a := Squares(5);
  for i := 0 to high(a) do
    write(a[i], ' ');
  writeln;
  b := Evens(a);
  for i := 0 to high(b) do
    write(b[i], ' ');
  writeln(length(b));
  a := Squares(2);
  writeln(a[1], ' ', length(a));
end.
