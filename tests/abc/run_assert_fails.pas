// A failing assert says its line and ends the program with exit code 1.
// expect exit code 1
begin
  var a := 3;
  assert(a = 3);
  assert(a = 4);
  writeln('не напечатается');
end.
