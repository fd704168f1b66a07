// expect runtime error 7:3 Значение 256 не входит в диапазон «b»: от 0 до 255.
// A byte takes 0 … 255: a sum beyond it stops the run where it is stored.
var b: byte;
begin
  b := 200;
  writeln(b + 56);
  b := b + 56;
  writeln('never');
end.
