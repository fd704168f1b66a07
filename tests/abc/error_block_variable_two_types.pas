// expect error 6:9 уже объявлена в этом блоке программы с другим типом
begin
  for var i := 1 to 3 do
    print(i);
  for var k := 1 to 2 do
    var i := 'строка';
end.
