// Sets in records and arrays, as value and var parameters and a function's result, of booleans
// and of an enumeration.
type TDay = (mon, tue, wed);
  TS = set of TDay;
  TRec = record name: string; days: TS; flags: set of boolean end;
var r: TRec; a: array[1..3] of set of char; i: integer; t: TS; b: set of boolean;
function Both(x, y: TS): TS;
begin
  Both := x * y;
end;
procedure Add(var s: TS; d: TDay);
begin
  s := s + [d];
end;
begin
  r.days := [mon];
  Add(r.days, wed);
  t := Both(r.days, [wed, tue]);
  writeln(wed in t, mon in t);
  for i := 1 to 3 do a[i] := [chr(ord('a') + i)];
  a[2] := a[1] + a[3];
  writeln('c' in a[2], 'b' in a[2], 'd' in a[2]);
  b := [true];
  writeln(true in b, false in b, b = [true], b <= [false, true]);
  r.flags := b - [true];
  writeln(r.flags = []);
  if [mon..wed] >= t then writeln('ok');
  writeln(ord(high(TDay)), ' ', [1, 2] = [2, 1]);
end.
