// Functions in conditions, in write, in indices and as arguments of other calls; exit from a
// procedure and from a loop; a forward declaration; locals that hide globals.
const
  N = 6;
var
  a: array[1..N] of integer;
  i, count: integer;

function IsPrime(x: integer): boolean; forward;

function CountPrimes(upTo: integer): integer;
var i: integer;
begin
  Result := 0;
  for i := 2 to upTo do
    if IsPrime(i) then
      Result := Result + 1;
end;

function IsPrime(x: integer): boolean;
var d: integer;
begin
  IsPrime := x >= 2;
  d := 2;
  while d * d <= x do
  begin
    if x mod d = 0 then
    begin
      IsPrime := false;
      exit;
    end;
    d := d + 1;
  end;
end;

function Sqr3(x: real): real;
begin
  Sqr3 := x * x * x;
end;

function Max(a, b: integer): integer;
begin
  if a > b then Max := a else Max := b;
end;

procedure FirstNegative;
var i: integer;
begin
  for i := 1 to N do
    if a[i] < 0 then
    begin
      writeln('first negative at ', i);
      exit;
    end;
  writeln('no negatives');
end;

function Seven: integer;
begin
  Seven := 7;
end;

begin
  count := 0;
  for i := 1 to 30 do
    if IsPrime(i) and (i > 10) then
      count := count + 1;
  writeln(count, ' ', CountPrimes(100));
  for i := 1 to N do
    a[i] := Max(i * 3 mod 7, 2) - 3;
  FirstNegative;
  a[Max(1, 2)] := Seven + Seven();
  writeln(a[2], ' ', Max(Max(1, 5), Max(4, 3)));
  writeln(Sqr3(1.5):0:3, ' ', Sqr3(2) > 7.5, ' ', IsPrime(97));
  i := 100;
  writeln(CountPrimes(10), ' ', i);
end.
