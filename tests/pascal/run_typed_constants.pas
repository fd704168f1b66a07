// Typed constants and initial values: a typed constant may be changed ({$J+}, Free Pascal's
// default); arrays from lists, two dimensions from lists of lists; an integer starts a real;
// a routine's local with an initial value gets it anew at every call.
type Row = array[1..3] of integer;
const
  N: integer = 5;
  Days: array[1..3] of integer = (31, 28, 31);
  Eps: real = 0.001;
  Ready: boolean = true;
var
  x: integer = -1;
  s: array[0..1] of integer = (0, 0);
  m: array[1..2, 1..2] of real = ((1, 2.5), (3, 4));
  r: Row = (7, 8, 9);
  k: integer;

procedure Count;
var calls: integer = 10;
begin
  inc(calls);
  writeln('calls = ', calls);
end;

begin
  writeln(N, ' ', Days[2], ' ', Eps:0:3, ' ', Ready, ' ', x);
  N := N + 1;
  Days[2] := 29;
  writeln(N, ' ', Days[2]);
  for k := 0 to 1 do s[k] := s[k] + k;
  writeln(s[0], s[1], ' ', m[1, 2]:0:1, ' ', m[2, 1]:0:1, ' ', r[1] + r[3]);
  Count;
  Count;
end.
