// Chars: literals and codes, ord/chr/succ/pred/upcase/lowercase, comparisons, a for loop over
// letters, an array indexed by char (the letter count), case on a char, widths.
var
  c: char;
  i: integer;
  count: array['a'..'z'] of integer;
  line: array[1..5] of char;
begin
  c := 'q';
  writeln(c, ord(c), ' ', chr(ord(c) + 1), succ(c), pred(c), upcase(c), lowercase('Q'));
  writeln('ab'#33#$21, #65'z', ord(#13), ' ', 'A' < 'a', c >= 'q', c = 'q');
  for c := 'a' to 'z' do
    count[c] := 0;
  for i := 1 to 5 do
    line[i] := chr(ord('a') + i * 3 mod 5);
  for i := 1 to 5 do
    inc(count[line[i]]);
  for c := 'a' to 'e' do
    write(c, ':', count[c], ' ');
  writeln;
  for c := 'e' downto 'a' do
    case c of
      'a': write('first ');
      'b'..'d': write(c:3);
    else
      write(' last');
    end;
  writeln('|', 'x':4, 'yz':1, '|');
end.
