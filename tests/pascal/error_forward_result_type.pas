// expect error 5:10 Заголовок «Pick» не совпадает с объявлением forward на строке 3: параметры и тип должны быть те же.
// A function's result type in the body is the forward heading's: byte there, integer here.
function Pick(x: integer): byte; forward;

function Pick(x: integer): integer;
begin Pick := x end;

begin
  writeln(Pick(1));
end.
