// Strings in records and as typed constants and initial values: a string field read with
// readln, its characters (p.name[1], and inside with), whole records with their strings swapped
// in a sort.
type
  TPupil = record
    name: string;
    mark: integer;
  end;
const
  Title: string = 'Marks';
var
  p: array[1..3] of TPupil;
  t: TPupil;
  i, j: integer;
  s: string[5] = 'abcdefgh';
  c: char = 'z';
begin
  writeln(Title, ' ', s, ' ', c, ' ', length(s));
  for i := 1 to 3 do
    readln(p[i].name, p[i].mark);
  for i := 1 to 2 do
    for j := 1 to 3 - i do
      if p[j].mark < p[j + 1].mark then
      begin
        t := p[j];
        p[j] := p[j + 1];
        p[j + 1] := t;
      end;
  for i := 1 to 3 do
    with p[i] do
      writeln(name:10, mark:3, ' ', upcase(name[1]), ' ', p[i].name[length(name)]);
  p[1].name[1] := '*';
  s := s + c;
  writeln(p[1].name, ' ', s, ' ', pos('c', s), ' ', t.name);
end.
