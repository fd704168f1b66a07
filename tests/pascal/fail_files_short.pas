// expect runtime error 10:5 Файл «two.txt» закончился, а read ждёт ещё число для «x» (not in FPC)
// A file with fewer numbers than the loop reads: said of the file, as of the input (Free Pascal
// reads a 0 there without a word).
var f: text;
    i, x: integer;
begin
  assign(f, 'two.txt');
  reset(f);
  for i := 1 to 3 do
    read(f, x);
end.
