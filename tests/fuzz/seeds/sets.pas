// Sets: of char, of a subrange, of byte, of an enumeration; literals, in, + - *, include,
// exclude, comparisons = <> <= >=, a set parameter.
type TDay = (mon, tue, wed, thu, fri, sat, sun);
  TDigits = set of 0..9;
var vowels, letters, seen: set of char; s: string; i, n: integer;
  days, weekend: set of TDay; d: TDay; digits: TDigits; b: set of byte;

function Count(const x: TDigits): integer;
var k, c: integer;
begin
  c := 0;
  for k := 0 to 9 do
    if k in x then c := c + 1;
  Count := c;
end;

begin
  vowels := ['a', 'e', 'i', 'o', 'u'];
  s := 'programming in pascal';
  n := 0;
  seen := [];
  for i := 1 to length(s) do
  begin
    if s[i] in vowels then n := n + 1;
    include(seen, s[i]);
  end;
  writeln(n);
  letters := ['a'..'z'] - vowels;
  for i := ord('a') to ord('z') do
    if chr(i) in seen * letters then write(chr(i));
  writeln;
  weekend := [sat, sun];
  days := [mon..fri] + weekend;
  exclude(days, wed);
  for d := mon to sun do
    if d in days then write(d, ' ');
  writeln;
  writeln(weekend <= days, ' ', days >= [mon, tue], ' ', weekend = [sun, sat], ' ', weekend <> [], ' ', [] = weekend - [sat, sun]);
  digits := [1, 3, 5, 7, 9];
  writeln(Count(digits), ' ', Count(digits * [1..5]), ' ', Count([]));
  b := [];
  for i := 1 to 20 do
    if i mod 3 = 0 then b := b + [i];
  n := 0;
  for i := 0 to 255 do
    if i in b then n := n + i;
  writeln(n, ' ', 3 in b, ' ', 4 in b);
end.
