// expect error 3:1 Режим «{$mode iso}» не поддерживается: можно {$mode objfpc}, {$mode fpc}, {$mode tp} или {$mode delphi}.
// Modes beyond the four are refused by name.
{$mode iso}
begin
end.
