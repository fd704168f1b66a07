// expect error 2:8 file of …) не поддерживаются
var f: file of integer;
begin
end.
