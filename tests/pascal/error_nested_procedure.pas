// expect error 7:9 Переменная цикла for должна быть своей переменной процедуры «Q», а «i» объявлена в «P»: объявите её в var этой процедуры или функции.
// A routine inside another sees its variables, but counts a for loop with its own, as Free Pascal wants.
procedure P;
var i: integer;
  procedure Q;
  begin
    for i := 1 to 2 do writeln(i);
  end;
begin
  Q;
end;
begin
  P;
end.
