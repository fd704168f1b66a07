// expect error 3:15 После запятой ожидается имя переменной, а найдено «is» — зарезервированное слово Free Pascal (для классов), именем оно быть не может.
// as, is, exports, initialization, finalization and dispinterface are Free Pascal's words.
var total, k, is: integer;
begin
  is := 1
end.
