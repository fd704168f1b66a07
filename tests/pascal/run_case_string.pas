// case on a string: labels are strings, chars, constants and ranges, compared as strings are.
const Stop = 'стоп';
var s: string; i: integer;
begin
  for i := 1 to 6 do
  begin
    case i of
      1: s := 'yes';
      2: s := 'no';
      3: s := 'b';
      4: s := 'стоп';
      5: s := 'mango';
    else s := '';
    end;
    case s of
      'yes', 'y': writeln('да');
      'no': writeln('нет');
      Stop: writeln('stop');
      'a'..'n': writeln('a..n: ', s);
      '': writeln('пусто');
    else
      writeln('другое');
    end;
  end;
end.
