// expect error 6:8 «f» — файловая переменная (text)
var f: text;
    s: string;
begin
  assign(f, 'a.txt');
  s := f;
end.
