// Backtracking with a procedure inside another, as olympiad solutions write it: the inner one
// recurses and uses the outer one's arrays, a var parameter, a string and a record by with.
type TP = record x, y: integer end;

procedure Perms(n: integer);
var used: array[1..4] of boolean; cur: array[1..4] of integer; found, i: integer;
  s: string; p: TP;

  procedure Swap(var a, b: integer);
  var t: integer;
  begin
    t := a; a := b; b := t;
  end;

  procedure Go(k: integer);
  var j: integer;
  begin
    if k > n then
    begin
      found := found + 1;
      if found <= 3 then
      begin
        for j := 1 to n do write(cur[j]);
        writeln;
      end;
      exit;
    end;
    for j := 1 to n do
      if not used[j] then
      begin
        used[j] := true; cur[k] := j;
        Go(k + 1);
        used[j] := false;
      end;
  end;

  procedure Note;
  begin
    s[1] := 'X';
    with p do begin x := found; y := n end;
  end;

begin
  for i := 1 to n do used[i] := false;
  found := 0;
  Go(1);
  cur[1] := 5; cur[2] := 6;
  Swap(cur[1], cur[2]);
  s := 'abc';
  Note;
  writeln(found, ' ', cur[1], cur[2], ' ', s, ' ', p.x, ' ', p.y);
end;

begin
  Perms(3);
  Perms(4);
end.
