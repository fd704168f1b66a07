// Russian words read from the input and sorted in byte order, as Free Pascal sorts them with
// Windows-1251 (® and Є stand where that code page puts them); ord and chr of Cyrillic letters.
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
  writeln(ord('ј'), ' ', ord('€'), ' ', ord('®'), ' ', ord('Є'), ' ', chr(224), chr(192));
  for c := 'а' to 'е' do
    write(c, ord(c) - ord('а') + 1, ' ');
  writeln;
  writeln('Єж' < 'жук', ' ', '®ж' < '≈ль', ' ', '€ма' > 'яма', ' ', pred('а') = 'я');
end.
