// expect error 2:8 Нетипизированные файлы (file без of, blockread, blockwrite) не поддерживаются
var f: file;
begin
end.
