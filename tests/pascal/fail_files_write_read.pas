// expect runtime error 7:3 открыт для чтения, в него нельзя писать (ошибка выполнения 105
// A file opened by reset cannot be written.
var f: text;
begin
  assign(f, 'in.txt');
  reset(f);
  writeln(f, 'x');
end.
