// expect error 6:3 Вложенные процедуры и функции не поддерживаются
// A routine declared inside another one.
var a: integer;
procedure Outer;
var k: integer;
  procedure Inner;
  begin
    writeln(a);
  end;
begin
  Inner;
end;
begin
  a := 1;
  Outer;
end.
