// expect error 3:1 здесь нет IOResult
// {$I-} would let a wrong number in the input go on, to be seen in IOResult.
{$I-}
var n: integer;
begin
  read(n)
end.
