// expect runtime error 12:3 В файле «colours.dat» запись номер 1 (с 0) не из этого типа: в ней 7 (not in FPC)
// A file whose record is not of the file's type (written as integers, read as an enumeration):
// said, where Free Pascal would read the number 7 into the variable without a word.
type TColor = (red, green, blue);
var f: file of TColor;
    c: TColor;
begin
  assign(f, 'colours.dat');
  reset(f);
  read(f, c);
  writeln(ord(c));
  read(f, c);
end.
