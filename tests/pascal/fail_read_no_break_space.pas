// expect runtime error 6:3 в нём невидимый символ U+00A0 (неразрывный пробел).
// A no-break space before a number in the input is named, not shown as if nothing were there.
var x: integer;
begin
  writeln('x?');
  read(x);
  writeln(x)
end.
