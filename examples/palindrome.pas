{ Задание: проверить, читается ли фраза одинаково слева направо и справа налево (палиндром). }
program Palindrome;
var
  s, t: string;
  i: integer;
  same: boolean;
begin
  readln(s);
  { Оставляем только буквы, большими: пробелы и регистр не мешают }
  t := '';
  for i := 1 to length(s) do
    if s[i] <> ' ' then
      t := t + upcase(s[i]);
  { Сравниваем символы попарно: первый с последним, второй с предпоследним... }
  same := true;
  i := 1;
  while (i <= length(t) div 2) and same do
  begin
    if t[i] <> t[length(t) - i + 1] then
      same := false;
    i := i + 1;
  end;
  if same then
    writeln('"', s, '" - палиндром')
  else
    writeln('"', s, '" - не палиндром');
end.
