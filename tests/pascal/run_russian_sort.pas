// Russian words read from the input and sorted in byte order, as Free Pascal sorts them with
// Windows-1251 (Ё and ё stand where that code page puts them); ord and chr of Cyrillic letters.
program SortWords;
var
  words: array[1..8] of string;
  t: string;
  n, i, j: integer;
  c: char;
begin
  n := 0;
  while not eof do
  begin
    n := n + 1;
    readln(words[n]);
  end;
  for i := 1 to n - 1 do
    for j := 1 to n - i do
      if words[j] > words[j + 1] then
      begin
        t := words[j];
        words[j] := words[j + 1];
        words[j + 1] := t;
      end;
  for i := 1 to n do
    writeln(i:2, '. ', words[i]:7, length(words[i]):3, ord(words[i][1]):5);
  writeln(ord('А'), ' ', ord('я'), ' ', ord('Ё'), ' ', ord('ё'), ' ', chr(224), chr(192));
  for c := 'а' to 'е' do
    write(c, ord(c) - ord('а') + 1, ' ');
  writeln;
  writeln('ёж' < 'жук', ' ', 'Ёж' < 'Ель', ' ', 'яма' > 'Яма', ' ', pred('а') = 'Я');
end.
