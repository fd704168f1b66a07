// A dynamic array of records: SetLength zeroes the new records' fields, a record copied in and
// out, with on an element, copy, and the array passed to an open array parameter.
program Pupils;
type
  TPupil = record
    name: string;
    mark: integer;
    ok: boolean;
  end;
  TClass = array of TPupil;
var
  c, d: TClass;
  p: TPupil;
  i: integer;

procedure Add(var x: TClass; const n: string; m: integer);
begin
  SetLength(x, length(x) + 1);
  x[high(x)].name := n;
  x[high(x)].mark := m;
  x[high(x)].ok := m >= 3;
end;

function Best(const x: array of TPupil): integer;
var
  k: integer;
begin
  Best := 0;
  for k := 1 to high(x) do
    if x[k].mark > x[Best].mark then
      Best := k;
end;

begin
  Add(c, 'Аня', 5);
  Add(c, 'Боря', 2);
  Add(c, 'Вова', 4);
  p := c[1];
  writeln(p.name, ' ', p.mark, ' ', p.ok);
  c[0] := c[2];
  with c[1] do
    mark := mark + 1;
  d := copy(c, 1, 2);
  SetLength(c, 4);
  writeln(length(c), ' [', c[3].name, '] ', c[3].mark, ' ', c[3].ok);
  for i := 0 to high(d) do
    writeln(d[i].name, ' ', d[i].mark);
  writeln(Best(c), ' ', c[Best(c)].name);
end.
