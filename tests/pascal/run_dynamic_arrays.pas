// Dynamic arrays: SetLength, length, high and low, elements from 0, new elements zero, kept
// elements kept when the length changes, of integers, reals, strings, chars and booleans.
program DynamicArrays;
var
  a: array of integer;
  r: array of real;
  s: array of string;
  c: array of char;
  b: array of boolean;
  i, n: integer;
begin
  writeln(length(a), ' ', high(a), ' ', low(a));
  n := 5;
  SetLength(a, n);
  writeln(length(a), ' ', high(a), ' ', a[0], ' ', a[4]);
  for i := 0 to high(a) do
    a[i] := (i + 1) * 10;
  SetLength(a, 3);
  writeln(length(a), ' ', a[2]);
  SetLength(a, 6);
  for i := low(a) to high(a) do
    write(a[i], ' ');
  writeln;
  SetLength(r, 2);
  r[1] := 2.5;
  writeln(r[0]:0:1, ' ', r[1]:0:1);
  SetLength(s, 3);
  s[0] := 'one';
  s[2] := s[0] + '!';
  writeln('[', s[0], '][', s[1], '][', s[2], '] ', length(s[2]));
  SetLength(c, 2);
  c[0] := 'x';
  writeln(ord(c[1]), ' ', c[0]);
  SetLength(b, 2);
  b[1] := not b[0];
  writeln(b[0], ' ', b[1]);
  SetLength(a, 0);
  writeln(length(a), ' ', high(a));
end.
