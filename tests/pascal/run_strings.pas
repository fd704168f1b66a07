// Strings: + and comparisons, length, s[i] read and written, string[N] cutting what does not
// fit, a char given to a string, strings as value, var and const parameters and as results.
var
  s, t: string;
  short: string[4];
  i: integer;

function Reversed(const a: string): string;
var
  k: integer;
begin
  Result := '';
  for k := length(a) downto 1 do
    Result := Result + a[k];
end;

procedure Shout(var a: string);
var
  k: integer;
begin
  for k := 1 to length(a) do
    a[k] := upcase(a[k]);
  a := a + '!';
end;

function Twice(a: string): string;
begin
  a := a + a;
  Twice := a;
end;

begin
  s := 'level';
  writeln(s, ' ', Reversed(s), ' ', s = Reversed(s), ' ', length(s));
  t := 'hello';
  Shout(t);
  writeln(t, ' ', Twice('ab'), ' ', t);
  short := 'abcdefgh';
  writeln(short, length(short));
  short := 'x';
  short := short + 'yzw' + 'v';
  writeln(short);
  s := 'c';
  s := s + 'at';
  s[1] := 'b';
  writeln(s, ' ', 'abc' < 'abd', ' ', 'abc' < 'ab', ' ', 'B' < 'a', ' ', '' < 'a');
  t := '';
  for i := 1 to 300 do
    t := t + chr(ord('0') + i mod 10);
  writeln(length(t), ' ', t[255]);
  writeln('привет', length('привет'), ' [', 'ok':5, '] [', s:2, ']');
end.
