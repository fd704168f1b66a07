// expect runtime error 35:3 Значение 6 не входит в диапазон «p.mark»: от 1 до 5.
// Subrange types: array[TIdx], a subrange field and parameter, inc within range; a value past
// the range stops the program where it is stored, as Free Pascal -Cr does.
type
  TIdx = 1..5;
  TMark = 1..5;
  TRow = array[TIdx] of TMark;
  TPupil = record
    mark: TMark;
    n: integer;
  end;
var
  a: TRow;
  i: TIdx;
  m: TMark;
  p: TPupil;
  k: -3..3;
procedure Show(x: TMark);
begin
  writeln('x = ', x);
end;
begin
  for i := 1 to 5 do
    a[i] := 6 - i;
  for i := 1 to 5 do
    write(a[i], ' ');
  writeln;
  k := -3;
  inc(k, 6);
  m := a[2];
  Show(m);
  p.mark := 5;
  p.n := 10;
  writeln(k, ' ', p.mark + p.n);
  p.mark := p.n - 4;
  writeln('not here');
end.
