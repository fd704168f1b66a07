// Records inside records: p.birth.day, copied whole with the outer record, in arrays of records,
// under with.
type TDate = record day, month, year: integer end;
  TPupil = record name: string; birth, enrolled: TDate; mark: integer end;
var p, q: TPupil; a: array[1..2] of TPupil; i: integer;
procedure Show(const x: TPupil);
begin
  writeln(x.name, ' ', x.birth.day, '.', x.birth.month, '.', x.birth.year, ' ', x.enrolled.year, ' ', x.mark);
end;
begin
  p.name := 'Ann'; p.birth.day := 5; p.birth.month := 11; p.birth.year := 2010;
  p.enrolled.day := 1; p.enrolled.month := 9; p.enrolled.year := 2017; p.mark := 5;
  q := p;
  q.birth.year := q.birth.year + 1;
  Show(p); Show(q);
  for i := 1 to 2 do
  begin
    a[i] := p;
    a[i].birth.day := i;
  end;
  writeln(a[2].birth.day + a[1].birth.day, ' ', a[2].enrolled.month);
  inc(a[1].birth.month);
  writeln(a[1].birth.month);
  with q do
    birth.day := 30;
  writeln(q.birth.day);
end.
