// expect runtime error 12:5 Индекс вне границ массива: count['A'], а индексы «count» — от 'a' до 'z'.
// A capital letter is outside an array indexed by small ones.
var
  count: array['a'..'z'] of integer;
  s: string;
  i: integer;
begin
  for i := 0 to 25 do
    count[chr(ord('a') + i)] := 0;
  s := 'abA';
  for i := 1 to length(s) do
    inc(count[s[i]]);
  writeln(count['a']);
end.
