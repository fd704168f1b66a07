// expect error 4:1 Директива «{$mode tp}» пишется в самом начале программы
// {$mode} goes before all but the program heading: Free Pascal ignores it later, with a warning.
var a: integer;
{$mode tp}
begin
  a := 1
end.
