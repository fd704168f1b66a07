{ Задание: посчитать, сколько раз каждая латинская буква встречается в строке. }
program LetterCount;
var
  s: string;
  count: array['a'..'z'] of integer;
  c: char;
  i: integer;
begin
  readln(s);
  for c := 'a' to 'z' do
    count[c] := 0;
  { Большие буквы считаем вместе с маленькими }
  for i := 1 to length(s) do
  begin
    c := lowercase(s[i]);
    if (c >= 'a') and (c <= 'z') then
      inc(count[c]);
  end;
  for c := 'a' to 'z' do
    if count[c] > 0 then
      writeln(c, ': ', count[c]);
end.
