// expect error 3:16 «ReadInteger» в этом диалекте можно писать только справа
begin
  var n := 2 * ReadInteger;
end.
