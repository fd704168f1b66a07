// Russian text prints as written; '' inside a string is one apostrophe.
begin
  writeln('Привет, мир!');
  writeln('Ёлка и ёж: ', 5, ' шт.');
  writeln('It''s ', '''', '', '.');
  write('Сумма = ');
  writeln(2 + 2);
end.
