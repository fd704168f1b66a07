{ Задание: разобрать оценки, записанные через запятую; найти среднее. }
var m: array[1..3] of integer; i, n: integer; s: string; x: real;
begin
  s := 'оценки: 5,4; "хорошо"';
  readln(m[1], m[2], m[3]);
  n := 0;
  for i := 1 to 3 do
    if (m[i] > 3) and (m[i] <> 4) then n := n + 1;
  x := (m[1] + m[2] + m[3]) / 3;
  writeln(s, '; средний, "x" = ', x:0:2, ', n = ', n);
  write('a;b', ',', '"')
end.
