// expect runtime error 5:3 Слишком глубокая рекурсия: 1000 вызовов сразу, последний — «Down» (not in FPC)
// Recursion without an end stops at a thousand active calls.
procedure Down(n: integer);
begin
  Down(n + 1);
end;
begin
  writeln('go');
  Down(1);
end.
