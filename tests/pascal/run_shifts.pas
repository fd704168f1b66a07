// shl and shr are done in the width of the left side's type, as Free Pascal does on x86_64:
// a variable of integer (or shortint, a signed subrange) in 32 bits, of byte, word or cardinal
// in 32 bits without a sign, an int64, a constant or an expression in 64; the count is taken
// modulo the width.
var i, j: integer; b: byte; c: cardinal; a: int64; q: qword; w: word; s: shortint;
begin
  i := 1; j := 2000000000;
  writeln((i + j) shl 1, ' ', (j * 2) shr 1, ' ', j shl 1, ' ', i shl j);
  writeln(1 shl 40, ' ', -1 shr 1, ' ', 5 xor 3);
  i := -1;
  writeln(i shl 3, ' ', i shr 1, ' ', i shr 31);
  b := 200;
  writeln(b shl 2, ' ', b shr 3, ' ', b shl 24, ' ', b shl 31);
  w := 60000; s := -1;
  writeln(w shl 20, ' ', s shl 24);
  c := 1;
  writeln(c shl 31, ' ', c shl 32);
  i := 1;
  writeln(i shl 31, ' ', i shl 32, ' ', i shl 33);
  a := 1;
  writeln(a shl 62, ' ', a shl 63, ' ', a shl 64);
  a := -16;
  writeln(a shr 2, ' ', a shl 2 shr 1);
  i := 6;
  writeln(i shl 2 + 1, ' ', 1 + i shl 2, ' ', i shr 1 * 3);
  q := 5;
  writeln(q shl 3, ' ', q shr 1);
  { a power of two and halving, as olympiad programs do }
  j := 0;
  for i := 0 to 10 do
    j := j + 1 shl i;
  writeln(j, ' ', j shr 4);
end.
