// A constant set, for … in over a set's members, sets passed to procedures: as real lab
// programs write them.
const Vowels = ['a', 'e', 'i', 'o', 'u'];
  Digits = ['0'..'9'];
  Signs = Digits + ['+', '-'];
type TLetters = set of char;
var found: TLetters; c: char; s: string; i, n: integer; small: set of 1..20;

procedure Show(const letters: TLetters);
var ch: char;
begin
  write('{ ');
  for ch in letters do
    write(ch, ' ');
  writeln('}');
end;

begin
  s := 'sets are 2 easy +1';
  found := [];
  for i := 1 to length(s) do
    if s[i] in Vowels + Signs then
      found := found + [s[i]];
  Show(found);
  Show(found * Vowels);
  Show([]);
  small := [2, 3, 5, 7, 11, 13, 17, 19];
  n := 0;
  for i in small do
    n := n + i;
  c := 'x';
  writeln(n, ' ', '7' in Signs, ' ', c in []);
end.
