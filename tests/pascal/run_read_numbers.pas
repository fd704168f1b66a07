// read takes numbers across blanks and line ends; readln drops what is left of its line.
var a, b, c: integer; x, y: real;
begin
  read(a, b);
  read(c);
  readln(x);
  readln(y);
  writeln(a, ' ', b, ' ', c, ' ', x:0:3, ' ', y:0:2);
  read(a);
  writeln(a);
end.
