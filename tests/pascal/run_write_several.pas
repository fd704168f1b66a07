// write puts its arguments one after another; writeln ends the line; the last line has no end.
var a: integer; x: real; p: boolean;
begin
  a := 42; x := 1.5; p := true;
  write('a=', a, ' x=', x:0:1, ' p=', p);
  writeln;
  write(a); write(a); writeln(a);
  writeln;
  writeln('a+1=', a + 1, '; -a=', -a, '; ', a * x:0:1);
  write('no newline at the end')
end.
