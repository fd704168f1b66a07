// Enumerations: values by name, ord, succ, pred, comparisons, for over them, case, arrays
// indexed by them, fields, functions and parameters of them, low and high of the type.
type TDay = (mon, tue, wed, thu, fri, sat, sun);
  TColor = (red, green, blue);
var d: TDay; c: TColor; count: array[TDay] of integer; k: integer;
  today: record day: TDay; hours: integer end;

function Next(x: TDay): TDay;
begin
  if x = sun then Next := mon else Next := succ(x);
end;

procedure Show(x: TColor);
begin
  case x of
    red: writeln('красный');
    green, blue: writeln('не красный: ', x);
  end;
end;

begin
  d := wed;
  writeln(d, ' ', ord(d), ' ', succ(d), ' ', pred(d), ' ', d > tue, ' ', d = thu);
  for d := mon to fri do
    write(d, ' ');
  writeln;
  for d := sun downto sat do
    write(ord(d), ' ');
  writeln;
  for c := red to blue do
    Show(c);
  d := sun;
  writeln(Next(d), ' ', Next(tue), ' ', low(TDay), ' ', high(TDay), ' ', high(c));
  for d := low(TDay) to high(TDay) do
    count[d] := ord(d) * 10;
  k := 0;
  for d := mon to sun do
    k := k + count[d];
  writeln(k);
  today.day := fri; today.hours := 6;
  writeln(today.day, ' ', today.hours, ' ', mon:5, '|');
  inc(today.day);
  writeln(today.day);
  d := sun;
  if d in [sat, sun] then writeln('выходной');
end.
