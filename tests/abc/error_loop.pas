// expect error 3:3 loop N do пока не поддерживается
begin
  loop 3 do
    print(1);
end.
