type TIdx = 1..10; TRow = array[TIdx] of int64;
var a: int64; c: cardinal; q: qword; i: integer; r: TRow; w: longword;
function Sq(x: int64): int64;
begin
  Sq := x * x;
end;
begin
  a := 3000000000; c := 4000000000; q := 5; w := 1;
  for i := low(r) to high(r) do
    r[i] := Sq(i) shl i;
  writeln(a * 3, ' ', c + c, ' ', q shr 1, ' ', w shl 31, ' ', -1 shr 1, ' ', w xor 3);
  writeln(high(int64), ' ', low(integer), ' ', length(r), ' ', high(cardinal), ' ', high(char));
  c := c - 4000000001;
end.
