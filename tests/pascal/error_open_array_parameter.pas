// expect error 3:29 Открытый массив массивов не поддерживается
// An open array parameter of arrays (array of array of) is not here.
procedure Print(a: array of array of integer);
begin
end;
begin
end.
