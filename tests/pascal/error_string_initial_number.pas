// expect error 3:17 Начальное значение «s» должно быть строкой в апострофах
// A string's initial value must be a text.
var s: string = 5;
begin
  writeln(s);
end.
