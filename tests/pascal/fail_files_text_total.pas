// expect runtime error 11:9 текстов набралось больше 16 МиБ: столько не показать (not in FPC)
// Each opening of a file keeps its text, so that any step can be shown: a file of 1 MiB opened
// again and again runs into the bound on all of them together.
var f: text; i: integer; s: string;
begin
  assign(f, 'big.txt'); rewrite(f);
  s := 'строка, в которой ровно сорок четыре буквы и знака.';
  for i := 1 to 20000 do writeln(f, s);
  close(f);
  for i := 1 to 100 do
  begin reset(f); readln(f, s); end;
end.
