uses crt, math;
type R = array[1..3] of real;
const K: integer = 2; L: array[1..2, 0..1] of integer = ((1, 2), (3, 4));
var v: R = (0.5, 1, -2.25); x, s: integer; ok: boolean = false;
procedure p(n: integer); var c: integer = 7; begin c := c + n; writeln(max(c, K), min(c, 2.5):0:1) end;
begin
  s := 0;
  while not eoln do begin read(x); s := s + x end;
  readln;
  clrscr;
  while not seekeof do begin read(x); p(x); if eof then ok := true end;
  gotoxy(1, 1);
  writeln(s, ok, power(2, K):0:0, ceil(v[1]), floor(v[3]), log10(100):0:1, log2(8):0:1, tan(0):0:1);
  writeln(L[2, 1], eof, seekeoln);
  readln;
end.
%%
1 2 3
4
 5  

