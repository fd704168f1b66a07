// A value is right-aligned in a wider field and printed whole when the field is narrower.
var a, w: integer; p: boolean; x: real;
begin
  a := 123;
  writeln('[', a:6, '][', a:3, '][', a:1, '][', a:0, ']');
  a := -45;
  writeln('[', a:5, '][', a:2, ']');
  writeln('[', 'abc':5, '][', 'abc':2, '][', '':3, ']');
  p := false;
  writeln('[', p:7, '][', p:3, ']');
  x := 2.5;
  writeln('[', x:7:2, '][', x:2:2, ']');
  w := 4;
  for a := 1 to 3 do
    write(a * a:w);
  writeln('[', w:w * 2, ']');
end.
