// expect runtime error 5:5 Строка получилась длиннее 255 букв (256)
begin
  var s := '';
  for var i := 1 to 300 do
    s += 'a';
  println(s.Length);
end.
