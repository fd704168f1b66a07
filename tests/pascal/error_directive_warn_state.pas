// expect error 4:1 В «{$WARN 5023 +}» после номера или имени предупреждения ожидается ON, OFF или ERROR: {$WARN 5023 OFF}.
// {$WARN} takes ON, OFF or ERROR after the warning's number or name; a sign is an error in
// Free Pascal 3.2.2 ("Illegal state "" for $WARN directive").
{$WARN 5023 +}
begin
end.
