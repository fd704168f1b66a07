// expect error 5:11 Заголовок «Show» не совпадает с объявлением forward на строке 3: параметры и тип должны быть те же.
// A byte is not an integer in a forward heading: Free Pascal takes the body for another routine.
procedure Show(x: integer); forward;

procedure Show(x: byte);
begin writeln(x) end;

begin
  Show(1);
end.
