// expect error 3:1 макросы со значением
// {$define X := 1} is a macro, which needs {$macro on}: not here.
{$define LIMIT := 10}
begin
end.
