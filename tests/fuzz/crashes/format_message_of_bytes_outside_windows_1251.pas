uses math, sysutils;
var s: string; x: real; n: integer;
begin
  s := Trim('  yes ');
  case s of
    'yes', 'y': n := StrToInt('42');
    'a'..'m': n := 1;
  else
    n := 0;
  end;
  x := arcsin(0.5) + arccos(0) + arctan2(1, 2) + hypot(3, 4);
  writeln(Format('%d|%5s|%.3f|%-ÿÿÿÿÿÿÿÿ4d|%x|%%', [n, UpperCase(s), x, sign(-x), 255]));
  writeln(IntToStr(n) + FloatToStr(x / 3) + LowerCase('ABC'));
  writeln(Format('%f', [n]));
end.
