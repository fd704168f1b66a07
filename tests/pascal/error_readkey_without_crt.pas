// expect error 5:8 «readkey» — функция модуля crt
// readkey belongs to crt.
var c: char;
begin
  c := readkey;
end.
