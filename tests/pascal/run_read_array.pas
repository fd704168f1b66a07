// A count, then that many numbers on any lines (blanks and tabs between), into an array.
var a: array[1..6] of integer; n, i, s: integer; x: real;
begin
  readln(n);
  s := 0;
  for i := 1 to n do
  begin
    read(a[i]);
    s := s + a[i];
  end;
  for i := n downto 1 do
    write(a[i], ' ');
  writeln(s);
  read(x);
  writeln(x / n:0:3);
end.
