// An array of strings whose type is taken from Arr's first value, and a loop variable from it.
begin
  var words := Arr('one', 'two', 'three');
  writeln(words[2], ' ', words.Length);
  var total := '';
  foreach var w in words do
    total := total + w;
  writeln(total);
  for var i := 0 to 2 do
    words[i] := words[i] + '!';
  writeln(words[0], words[1]);
end.
