// Typed files: records of integers, of a record type and of strings, read and written at any
// place (seek), cut (truncate), counted (filesize, filepos); a file Free Pascal wrote is read,
// and the files written come out byte for byte as Free Pascal writes them.
program TypedFiles;
type
  TColor = (red, green, blue);
  TPupil = record
    name: string[10];
    mark: byte;
    colour: TColor;
    height: real;
    present: boolean;
  end;
var
  given, squares: file of integer;
  pupils: file of TPupil;
  letters: file of char;
  p, q: TPupil;
  i, x: integer;
  c: char;
begin
  assign(given, 'given.dat');
  reset(given);
  writeln('given: ', filesize(given), ' records');
  while not eof(given) do begin
    read(given, x);
    write(x, ' ');
  end;
  writeln;
  close(given);

  assign(squares, 'squares.dat');
  rewrite(squares);
  for i := 1 to 6 do
    write(squares, i * i);
  seek(squares, 2);
  write(squares, -9, -16);
  writeln('at ', filepos(squares), ' of ', filesize(squares));
  seek(squares, 5);
  truncate(squares);
  seek(squares, 0);
  while not eof(squares) do begin
    read(squares, x);
    write(x, ' ');
  end;
  writeln;
  close(squares);

  assign(pupils, 'pupils.dat');
  rewrite(pupils);
  p.name := 'Anna';
  p.mark := 5;
  p.colour := green;
  p.height := 1.62;
  p.present := true;
  write(pupils, p);
  p.name := 'Boris';
  p.mark := 4;
  p.colour := blue;
  p.height := 1.75;
  p.present := false;
  write(pupils, p);
  close(pupils);
  reset(pupils);
  seek(pupils, 1);
  read(pupils, q);
  writeln(q.name, ' ', q.mark, ' ', q.colour, ' ', q.height:0:2, ' ', q.present);
  seek(pupils, 0);
  read(pupils, q);
  writeln(q.name, ' ', q.mark, ' ', q.colour, ' ', q.height:0:2, ' ', q.present);
  close(pupils);

  assign(letters, 'letters.dat');
  rewrite(letters);
  for c := 'a' to 'e' do
    write(letters, c);
  close(letters);
end.
