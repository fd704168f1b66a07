// Russian letters are one byte each, as Free Pascal has them on a Russian Windows: length, s[i],
// copy, pos, delete, insert, string[N], widths, in [...] and case on Cyrillic chars.
program Letters;
var
  s, r, w1, w2, line: string;
  surname: string[15];
  c: char;
  i, n, p: integer;
  same: boolean;
begin
  s := 'Мама мыла раму 2 раза в 2024 году';
  writeln('Длина строки: ', length(s));
  writeln('Третья буква: ', s[3], ', последняя: ', s[length(s)]);
  r := '';
  for i := length(s) downto 1 do
    r := r + s[i];
  writeln(r);
  n := 0;
  for i := 1 to length(s) do
    if s[i] in ['а', 'е', 'ё', 'и', 'о', 'у', 'ы', 'э', 'ю', 'я',
                'А', 'Е', 'Ё', 'И', 'О', 'У', 'Ы', 'Э', 'Ю', 'Я'] then
      n := n + 1;
  writeln('Гласных: ', n);
  { a palindrome, letters only, case as written }
  line := 'А роза упала на лапу Азора';
  r := '';
  for i := 1 to length(line) do
    if line[i] <> ' ' then
      case line[i] of
        'А': r := r + 'а';
        'З': r := r + 'з';
      else
        r := r + line[i];
      end;
  same := true;
  for i := 1 to length(r) div 2 do
    if r[i] <> r[length(r) - i + 1] then
      same := false;
  writeln(r, ' — палиндром: ', same);
  { two words swapped }
  line := 'привет мир';
  p := pos(' ', line);
  w1 := copy(line, 1, p - 1);
  w2 := copy(line, p + 1, length(line) - p);
  writeln(w2, ' ', w1);
  delete(line, 1, p);
  insert('добрый ', line, 1);
  writeln(line, ' (', length(line), ')');
  { string[15] keeps fifteen letters }
  surname := 'Кузнецова-Старостина';
  writeln(surname, ' ', length(surname));
  surname := 'Кузнецова';
  writeln('[', surname:12, '][', surname:-12, '][', 'ёж':4, '][', 'Я':3, ']');
  c := 'ж';
  writeln(c, ' ', ord(c), ' ', upcase(c), ' ', upcase('q'), ' ', chr(ord(c) - 32));
end.
