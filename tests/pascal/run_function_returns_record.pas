// Functions that return records: fields set through the function's name or Result, the record
// assigned whole, into a variable or an array element, recursion beside them.
type TPoint = record x, y: integer end;
  TFrac = record num, den: integer end;
var p, q: TPoint; a: array[1..2] of TPoint; f: TFrac; i: integer;

function MakePoint(x, y: integer): TPoint;
begin
  MakePoint.x := x;
  MakePoint.y := y;
end;

function Add(const a, b: TPoint): TPoint;
var r: TPoint;
begin
  r.x := a.x + b.x;
  r.y := a.y + b.y;
  Add := r;
end;

function Gcd(a, b: integer): integer;
begin
  if b = 0 then Gcd := a else Gcd := Gcd(b, a mod b);
end;

function Simplify(f: TFrac): TFrac;
var g: integer;
begin
  g := Gcd(f.num, f.den);
  Result.num := f.num div g;
  Result.den := f.den div g;
end;

begin
  p := MakePoint(1, 2);
  q := MakePoint(10, 20);
  q := Add(p, q);
  writeln(q.x, ' ', q.y);
  for i := 1 to 2 do
    a[i] := MakePoint(i, i * i);
  a[2] := Add(a[1], a[2]);
  writeln(a[2].x, ' ', a[2].y);
  f.num := 12; f.den := 18;
  f := Simplify(f);
  writeln(f.num, '/', f.den);
end.
