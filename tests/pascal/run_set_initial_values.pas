// Typed set constants and sets with an initial value; a subrange variable with one.
const Vowels: set of char = ['a', 'e', 'i', 'o', 'u'];
var seen: set of char = []; c: char; digits: set of 0..9 = [0, 2..4];
var k: 1..10 = 5;
begin
  writeln(k);
  for c in Vowels do write(c);
  writeln(' ', 'e' in Vowels, ' ', seen = [], ' ', 3 in digits, ' ', 1 in digits);
  include(seen, 'x');
  Vowels := Vowels + ['y'];
  for c in Vowels + seen do write(c);
  writeln;
end.
