// low, high and length of arrays (of a row m[i] too), of ordinal variables and of types.
type TIdx = 1..10; TRow = array[TIdx] of integer;
var a: array[-2..7] of integer; m: array[1..3, 0..4] of real; c: array['a'..'z'] of integer;
  b: byte; s: string; s5: string[5]; t: TRow; k: integer; ch: char; f: boolean;

function Sum(const r: TRow): integer;
var i, total: integer;
begin
  total := 0;
  for i := low(r) to high(r) do
    total := total + r[i];
  Sum := total;
end;

begin
  writeln(low(a), ' ', high(a), ' ', length(a));
  writeln(low(m), ' ', high(m), ' ', length(m), ' ', low(m[1]), ' ', high(m[2]), ' ', length(m[1]));
  writeln(low(c), ' ', high(c), ' ', length(c));
  writeln(high(b), ' ', low(b), ' ', high(s), ' ', high(s5), ' ', high(t), ' ', low(TRow));
  writeln(low(integer), ' ', high(longint), ' ', high(byte), ' ', low(shortint), ' ', high(word),
    ' ', low(smallint));
  writeln(low(int64), ' ', high(int64), ' ', high(cardinal), ' ', high(longword), ' ', low(TIdx),
    ' ', high(TIdx));
  writeln(ord(high(char)), ' ', low(boolean), ' ', high(boolean), ' ', high(k), ' ', ord(low(ch)),
    ' ', high(f));
  for k := low(a) to high(a) do
    a[k] := k;
  writeln(a[high(a)]);
  for k := low(t) to high(t) do
    t[k] := k * k;
  writeln(Sum(t));
end.
