// expect error 6:11 Заголовок «Show» не совпадает с объявлением forward на строке 3: параметр «x» назван здесь «value», а в Free Pascal имена параметров должны быть те же.
// The body of a forward routine repeats its heading, the parameters' names too.
procedure Show(x: integer); forward;
procedure Start; begin Show(1) end;

procedure Show(value: integer);
begin writeln(value) end;

begin
  Start;
end.
