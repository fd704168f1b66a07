// copy, pos, concat, delete, insert, str, val, and reading a char and a line.
var
  s, name: string;
  n, code: integer;
  x: real;
  c, d: char;
begin
  s := 'hello world';
  writeln(copy(s, 1, 5), '|', copy(s, 7, 99), '|', copy(s, 20, 1), '|', copy(s, 0, 2), '|');
  writeln(pos('o', s), ' ', pos('world', s), ' ', pos('x', s), ' ', concat('a', 'b', 'cd'));
  delete(s, 1, 6);
  writeln(s);
  delete(s, 3, 100);
  insert('XY', s, 2);
  writeln(s);
  insert('<', s, 0);
  insert('>', s, 99);
  writeln(s);
  str(42, s);
  writeln('[', s, ']');
  str(42:6, s);
  writeln('[', s, ']');
  str(3.14159:7:2, s);
  writeln('[', s, ']');
  val('123', n, code);
  writeln(n, ' ', code);
  val('12a', n, code);
  writeln(n, ' ', code);
  val('2.5', x, code);
  writeln(x:0:2, ' ', code);
  readln(name);
  read(c, d);
  readln;
  readln(s);
  writeln('name=', name, ' c=', c, ' d=', d, ' s=', s, ' ', length(s));
end.
