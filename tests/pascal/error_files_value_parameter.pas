// expect error 2:16 Файл «t» передаётся только по ссылке
procedure Show(t: text);
begin
end;
begin
end.
