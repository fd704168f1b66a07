// expect error 3:1 Вставка файла «{$I common.inc}» не поддерживается: перенесите текст файла в программу.
// {$I file} would paste another file in: there is only the one file here.
{$I common.inc}
begin
end.
