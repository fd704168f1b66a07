// A set written out after in: values and ranges of chars, integers and booleans; an empty set.
var
  s: string;
  i, letters, digits, vowels: integer;
  c: char;
  b: boolean;
begin
  readln(s);
  letters := 0;
  digits := 0;
  vowels := 0;
  for i := 1 to length(s) do
  begin
    c := s[i];
    if c in ['a'..'z', 'A'..'Z'] then
      inc(letters);
    if s[i] in ['0'..'9'] then
      inc(digits);
    if upcase(c) in ['A', 'E', 'I', 'O', 'U', 'Y'] then
      inc(vowels);
  end;
  writeln(letters, ' ', digits, ' ', vowels);
  for i := 1 to 12 do
    if i in [2, 3, 5, 7, 11] then
      write(i, ' ');
  writeln;
  b := true;
  i := 13;
  writeln(b in [false], ' ', b in [true], ' ', 5 in [], ' ', not (i in [1..10]));
  if (i in [10..20]) and (c in ['!', '.']) then
    writeln('both');
end.
