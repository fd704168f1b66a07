// val reads into each integer type as Free Pascal's library does: into byte and word (and a
// subrange of theirs, 0..200) no sign is taken ('-1' gives code 2, after the sign); into a
// shortint, smallint or a subrange that fits them (1..10) a hex number is that type's bits
// ($FF into a shortint is -1); under {$R-} a number beyond the type keeps its low bits, as
// Free Pascal's result converted to it does; a real's text where Free Pascal's val_real stops.
{$R-}
var
  b: byte; sh: shortint; w: word; sm: smallint; l: longint; s1: 1..10; s2: 0..200;
  x: real; c: integer;
procedure t(const s: string);
begin
  b := 7; sh := 7; w := 7; sm := 7; l := 7; s1 := 7; s2 := 7;
  write('''', s, ''':');
  val(s, b, c); write(' ', b, '/', c);
  val(s, sh, c); write(' ', sh, '/', c);
  val(s, w, c); write(' ', w, '/', c);
  val(s, sm, c); write(' ', sm, '/', c);
  val(s, l, c); write(' ', l, '/', c);
  val(s, s1, c); write(' ', s1, '/', c);
  val(s, s2, c); writeln(' ', s2, '/', c);
end;
procedure r(const s: string);
begin
  x := 7; val(s, x, c); writeln('''', s, ''': ', x:0:3, '/', c);
end;
begin
  t('-1'); t('  -1'); t('-0x1'); t('-$1'); t('-0'); t('$FFFF'); t('$FF'); t('$80'); t('65536');
  t('$100000000'); t('$FFFFFFFFFFFFFFFF'); t('-$FFFFFFFFFFFFFFFF'); t('2147483648');
  t('9223372036854775808'); t('18446744073709551615'); t('18446744073709551616');
  t('123abc'); t('12 3'); t('x'); t('X10'); t('0x'); t('00'); t('	12');
  r(' '); r('1E+'); r('1e'); r('.'); r('-.'); r('e5'); r('--1'); r('1.5 '); r(' 1.5'); r('	1');
  r('1..2'); r('+.5e1'); r('1e-400'); r('$10'); r('1e5x');
end.
