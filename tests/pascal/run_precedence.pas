// not binds tightest, then * / div mod and, then + - or xor, then the comparisons.
var a, b, c: boolean; i, j: integer;
begin
  a := false; b := false; c := false;
  writeln(not a and b);
  a := true;
  writeln(a or b and c);
  writeln(-2 * 3, ' ', 2 + 3 * 4 div 5 mod 3);
  i := 5; j := 2;
  writeln(not i + 1, ' ', i or j and 3, ' ', i xor j and 3);
  writeln(i - j - 1, ' ', 100 div i div j, ' ', 2 * i mod 4, ' ', -i + j);
  writeln(i * j / 4:0:2, ' ', i + j * 2 = 9);
  writeln((i > 3) and (j > 3), ' ', (i > 3) or (j > 3));
end.
