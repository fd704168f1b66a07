// expect error 4:18 «IntToStr» в этом диалекте можно писать только одно справа
begin
  var n := 1;
  var u := 'x' + IntToStr(n);
end.
