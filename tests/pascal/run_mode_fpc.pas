// In {$mode fpc} (and tp) integer is 16-bit, as in Free Pascal's own IDE: maxint is 32767, and
// a sum beyond it still fits in a longint.
{$mode fpc}
var a, b: integer; l: longint;
begin
  a := 30000;
  b := 10000;
  l := a + b;
  writeln(l, ' ', a + b, ' ', maxint);
  {$ifdef FPC_OBJFPC} writeln('objfpc'); {$endif}
end.
