// expect error 4:12 «StrToInt» в этом диалекте пока не поддерживается
begin
  var s := '12';
  var n := StrToInt(s);
end.
