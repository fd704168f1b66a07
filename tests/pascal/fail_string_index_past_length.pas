// expect runtime error 9:3 Номер символа вне строки: s[4], а в «s» 3 символа (not in FPC)
// A character past the string's length: Free Pascal reads whatever byte lies there and goes on;
// here it is an error that names the length.
var
  s: string;
  c: char;
begin
  s := 'abc';
  c := s[length(s) + 1];
  writeln(c);
end.
