// expect runtime error 6:3 Значение 256 не входит в диапазон «f»: от 0 до 255.
// A function's result of type byte takes only a byte's values, as a byte variable does.
function f: byte;
begin
  f := 255;
  f := f + 1
end;
begin
  writeln(f)
end.
