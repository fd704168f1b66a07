// expect error 3:1 Директива «{$» не закрыта: не хватает «}».
// A directive that runs to the end of the text.
{$R-
begin
end.
