type
  R = packed record
    x, y: integer;
    f: real;
    ok: boolean;
    m: array[1..3] of integer;
    g: array[0..1, 0..1] of real;
  end;
  TA = array[1..4] of R;
var
  a: TA;
  b: array[1..2, 1..2] of R;
  p, q: R;
  i, j: integer;
procedure Fill(var t: TA; const s: R; k: R);
var n: integer;
begin
  for n := 1 to 4 do
  begin
    t[n] := s;
    with t[n] do
      x := x + n + k.y;
  end;
end;
begin
  p.x := 1; p.y := 2; p.f := 0.5; p.ok := true;
  for i := 1 to 3 do p.m[i] := i;
  q := p;
  Fill(a, p, q);
  i := 1;
  with a[i], b[1, 2] do
  begin
    i := 3;
    m[2] := 7;
    g[1, 0] := 1.5;
  end;
  b[2, 1] := a[1];
  inc(b[2, 1].m[2], a[4].x);
  for j := 1 to 4 do
    write(a[j].x, ' ', a[j].m[2], ' ');
  writeln(b[1, 2].g[1, 0]:0:1, ' ', b[2, 1].m[2]);
  i := 5;
  writeln(a[i].x);
end.
