// int64 holds 64 bits, cardinal and longword 0 … 4294967295, qword what int64 holds without a
// sign; arithmetic with them is done in 64 bits, as Free Pascal does on x86_64.
var a: int64; c: cardinal; w: longword; q: qword; i: integer; k: int64;
  big: array[1..3] of int64;

function Square(x: int64): int64;
begin
  Square := x * x;
end;

procedure Twice(var x: int64);
begin
  x := x * 2;
end;

begin
  a := 3000000000;
  writeln(a * 3, ' ', a div 7, ' ', a mod 7, ' ', -a);
  c := 4000000000;
  writeln(c, ' ', c + c);
  i := -1;
  writeln(c + i);
  w := 5;
  writeln(w - 7);
  q := 9223372036854775807;
  writeln(q, ' ', q div 3);
  writeln(Square(3000000000));
  Twice(a);
  writeln(a);
  for k := 10000000000 to 10000000002 do
    write(k, ' ');
  writeln;
  big[1] := 1;
  for i := 2 to 3 do
    big[i] := big[i - 1] * 1000000007;
  writeln(big[3]);
  a := 9223372036854775807;
  writeln(a, ' ', a - 1);
  a := -9223372036854775807 - 1;
  writeln(a);
  c := 0;
  writeln(not c, ' ', c xor 7);
end.
