// crt's readkey takes the next character of the input (a line end is #10, past the end #0),
// keypressed is TRUE: with the input given beforehand a key is always there.
uses crt;
var
  c: char;
  n: integer;
begin
  n := 0;
  repeat
    inc(n);
  until keypressed;
  writeln('passes: ', n);
  c := readkey;
  writeln(ord(c), ' ', c);
  c := readkey;
  writeln(ord(c));
  c := readkey;
  writeln(ord(c));
  c := readkey;
  writeln(ord(c), ' ', keypressed);
end.
