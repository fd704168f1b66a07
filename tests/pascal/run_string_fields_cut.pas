// A string[N] field, element or variable keeps its first N bytes, read or assigned.
program T2;
type TN = string[5];
var r: record f: string[5]; end; a: array[1..2] of TN; u: TN; p: record g: TN; end;
begin
  readln(a[1]); writeln(a[1], '|', length(a[1]));
  readln(u); writeln(u, '|', length(u));
  readln(p.g); writeln(p.g, '|', length(p.g));
  u := 'abcdefgh'; writeln(u);
  p.g := 'abcdefgh'; writeln(p.g);
  a[2] := 'abcdefgh'; writeln(a[2]);
end.
