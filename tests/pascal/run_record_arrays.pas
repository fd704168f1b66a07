// Arrays of records, 1-D and 2-D: with a[i] chooses the element once on entry, a record
// passed inside an array parameter, a field of an element as a var argument, and a copy of a
// record whose fields have no values yet, packed.
type
  TCell = packed record
    v: integer;
    seen: boolean;
  end;
  TRow = array[1..3] of TCell;
var
  g: array[1..2, 1..3] of TCell;
  r, blank: TRow;
  i, j, n: integer;
  e: TCell;

procedure Swap(var x, y: integer);
var t: integer;
begin
  t := x; x := y; y := t;
end;

function Total(const row: TRow): integer;
var k: integer;
begin
  Total := 0;
  for k := 1 to 3 do
    Total := Total + row[k].v;
end;

begin
  for i := 1 to 2 do
    for j := 1 to 3 do
      with g[i, j] do
      begin
        v := i * 10 + j;
        seen := odd(v);
      end;
  i := 1;
  with g[i, 2] do
  begin
    i := 2; { the element stays g[1, 2] }
    v := -v;
  end;
  writeln(g[1, 2].v, ' ', g[2, 2].v, ' ', i);
  for j := 1 to 3 do
    r[j] := g[2, j];
  Swap(r[1].v, r[3].v);
  writeln(r[1].v, ' ', r[3].v, ' ', r[3].seen, ' ', Total(r));
  n := 0;
  for i := 1 to 2 do
    for j := 1 to 3 do
      if g[i, j].seen then
        inc(n);
  writeln(n);
  e.v := 7;
  blank[2] := e;
  e := blank[2];
  e.seen := true;
  writeln(e.v, ' ', e.seen);
  with r[2], e do
    writeln(v, ' ', seen);
end.
