{$mode tp}
// Under {$mode tp} an integer is 16-bit and a longint 32-bit: fillchar's bytes make each its own.
var a: array[1..2] of integer; b: array[1..2] of longint; w: array[1..2] of word;
begin
  fillchar(a, sizeof(a), $81);
  fillchar(b, sizeof(b), $81);
  fillchar(w, sizeof(w), $81);
  writeln(a[1], ' ', b[2], ' ', w[1]);
end.
