// val into int64 and cardinal keeps all 64 bits; str of an enumeration gives its name.
type TDay = (mon, tue);
var a: int64; c: cardinal; code: integer; s: string; d: TDay;
begin
  val('12345678901234', a, code); writeln(a, ' ', code);
  val('$FFFFFFFF', a, code); writeln(a, ' ', code);
  val('4000000000', c, code); writeln(c, ' ', code);
  d := tue; str(d, s); writeln(s, '|'); str(d:5, s); writeln(s, '|');
  str(a, s); writeln(s);
end.
