// expect error 5:3 readln читает строки текстового файла; из типизированного читают read(f, x).
var f: file of integer;
    x: integer;
begin
  readln(f, x);
end.
