// The common part of sysutils: IntToStr, StrToInt, FloatToStr (15 digits, as Free Pascal), Trim,
// UpperCase, LowerCase and Format with %d, %s, %f, %.Nf, widths and %x.
uses sysutils;
var x: real; i: integer; s: string; a: int64; c: char;
begin
  x := 0.1; writeln(FloatToStr(x)); writeln(FloatToStr(1/3)); writeln(FloatToStr(1e20)); writeln(FloatToStr(1e15));
  writeln(FloatToStr(1e-5), ' ', FloatToStr(-2.5), ' ', FloatToStr(100), ' ', FloatToStr(0), ' ', FloatToStr(7));
  writeln(FloatToStr(2/3*1e-10), ' ', FloatToStr(sqrt(2)), ' ', FloatToStr(pi), ' ', FloatToStr(0.1 + 0.2));
  i := -42; a := 12345678901234; writeln(IntToStr(i) + '|' + IntToStr(a) + '|' + IntToStr(7));
  writeln(StrToInt('123') + 1, ' ', StrToInt(' 12'), ' ', StrToInt('$FF'), ' ', StrToInt('-5'), ' ', StrToFloat('2.5') * 2);
  s := '  ab c  '; writeln('[', Trim(s), ']', '[', TrimLeft(s), ']', '[', TrimRight(s), ']');
  writeln(UpperCase('abcXYZ привет'), ' ', LowerCase('ABCxyz ПРИВЕТ'));
  writeln(Format('%d + %d = %d', [2, 3, 5]));
  c := 'z';
  writeln(Format('%s is %d years, %s', ['Ann', 12, c]));
  writeln(Format('%f|%.2f|%.0f|%8.3f|%5d|%-5d|%x', [3.14159, 2.675, 2.5, 1.5, 42, 42, 255]));
  writeln(Format('%.3f', [1/3]), Format(' %%', []), Format('%d', [a]), Format('[%s]', ['x']), Format('[%5s][%-5s]', ['ab', 'cd']));
  writeln(Format('%.1f %.1f %.1f %.2f', [0.05, 0.15, 0.25, 1.005]));
  writeln(Format('%f', [-0.0001]), Format(' %.2f', [1e20]));
  writeln(Format('%.1f|%.1f|%.3f|%.0f|%.0f', [-0.04, -0.06, -0.0001, -0.4, -0.6]));
  writeln(Format('%.3d|%5.3d|%-4s|%.2s|%3x', [5, 7, 'ab', 'abc', 10]));
  s := 'Итого: %d руб.'; writeln(Format(s, [i * i]));
  writeln(Format('%f', [x * 3]), ' ', Format('%D', [3]));
end.
