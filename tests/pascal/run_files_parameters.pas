// Files passed to procedures by var, a local file in a function, a file's name from a string
// variable, and eof of a file asked inside a function.
program FilesParameters;
var
  data, report: text;
  name: string;
  total: integer;

function SumOf(var f: text): integer;
var
  x, s: integer;
begin
  s := 0;
  while not seekeof(f) do
  begin
    read(f, x);
    s := s + x;
  end;
  SumOf := s;
end;

procedure Line(var f: text; const caption: string; value: integer);
begin
  writeln(f, caption:8, ': ', value:4);
end;

function CountLines(const fileName: string): integer;
var
  f: text;
  s: string;
  n: integer;
begin
  assign(f, fileName);
  reset(f);
  n := 0;
  while not eof(f) do
  begin
    readln(f, s);
    inc(n);
  end;
  close(f);
  CountLines := n;
end;

begin
  name := 'marks.txt';
  assign(data, name);
  reset(data);
  total := SumOf(data);
  close(data);
  assignfile(report, 'report.txt');
  rewrite(report);
  Line(report, 'total', total);
  Line(report, 'lines', CountLines(name));
  closefile(report);
  writeln(CountLines('report.txt'));
end.
