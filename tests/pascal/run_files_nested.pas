// A function called among write's or read's arguments that prints on the screen or reads another
// file itself: each statement keeps to its own file.
program Nested;
var
  f, g: text;
  a: array[1..3] of integer;

function Logged(x: integer): integer;
begin
  writeln('Logged(', x, ')');
  Logged := x * 10;
end;

function NextIndex: integer;
var k: integer;
begin
  read(g, k);
  NextIndex := k;
end;

begin
  assign(g, 'index.txt');
  reset(g);
  assign(f, 'values.txt');
  reset(f);
  read(f, a[NextIndex]);
  read(f, a[NextIndex], a[NextIndex]);
  close(f);
  rewrite(f);
  writeln(f, 'first ', Logged(a[1]), ' second ', Logged(a[2]));
  writeln(f, 'third ', a[3]);
  close(f);
  writeln('done');
end.
