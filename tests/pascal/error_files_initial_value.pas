// expect error 2:15 У файловой переменной не бывает начального значения
var f: text = 'a.txt';
begin
end.
