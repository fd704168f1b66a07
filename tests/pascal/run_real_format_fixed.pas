// :w:d gives the fixed form; Free Pascal rounds a printed half away from zero, and 2.675 or
// 1.005 (stored just below the half) still round up as it rounds them.
var x: real;
begin
  x := 3.14159;
  writeln('[', x:0:2, '][', x:8:3, '][', x:1:1, '][', x:0:0, ']');
  x := -3.14159;
  writeln('[', x:0:2, '][', x:9:4, ']');
  x := 0.125;
  write(x:0:2, ' ');
  x := 0.375;
  write(x:0:2, ' ');
  x := 2.675;
  write(x:0:2, ' ');
  x := 1.005;
  writeln(x:0:2);
  x := 0.5;
  writeln(x:0:0, ' ', x + 1:0:0, ' ', x + 2:0:0, ' ', -x:0:0);
  x := -0.001;
  writeln(x:0:2);
  x := 123456789.125;
  writeln(x:0:2);
  x := 1;
  writeln(x / 3:0:20);
  x := 7;
  writeln(x:6:2, x:3:0);
end.
