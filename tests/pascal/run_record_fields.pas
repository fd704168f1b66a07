// Records: fields of each type and an array field, with, whole-record copies and swaps,
// records as const, var and value parameters, read and inc of a field.
program Pupils;
type
  TPupil = record
    mark: integer;
    avg: real;
    ok: boolean;
    marks: array[1..3] of integer;
  end;
  TClass = array[1..4] of TPupil;
var
  a: TClass;
  p, q: TPupil;
  i, j, best: integer;
  t: TPupil;
procedure Show(const x: TPupil);
begin
  writeln(x.mark, ' ', x.avg:0:2, ' ', x.ok, ' ', x.marks[1], x.marks[2], x.marks[3]);
end;
procedure Bump(var x: TPupil; by: integer);
begin
  x.mark := x.mark + by;
  with x do
    avg := avg + 1;
end;
function Sum(x: TPupil): integer;
begin
  Sum := x.marks[1] + x.marks[2] + x.marks[3];
end;
begin
  for i := 1 to 4 do
    with a[i] do
    begin
      mark := (i * 7) mod 5 + 1;
      avg := mark / 2;
      ok := mark > 2;
      for j := 1 to 3 do
        marks[j] := i + j;
    end;
  p := a[2];
  Bump(p, 10);
  Show(p);
  Show(a[2]);
  for i := 1 to 3 do
    for j := 1 to 4 - i do
      if a[j].mark > a[j + 1].mark then
      begin
        t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  best := 1;
  for i := 1 to 4 do
  begin
    write(a[i].mark, ' ');
    if a[i].mark > a[best].mark then best := i;
  end;
  writeln;
  writeln(best, ' ', Sum(a[best]));
  read(q.mark);
  q.marks[2] := q.mark * 2;
  writeln(q.mark, ' ', q.marks[2]);
  inc(a[1].marks[3]);
  writeln(a[1].marks[3]);
end.
