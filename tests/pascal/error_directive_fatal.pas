// expect error 3:1 Программа сама останавливает компиляцию директивой «{$fatal Not ready}».
// {$fatal} and {$error} stop the compiling, as the program asks.
{$fatal Not ready}
begin
end.
