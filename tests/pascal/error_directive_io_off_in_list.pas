// expect error 3:1 здесь нет IOResult
// {$I-} first in a list of switches is the I/O check, not a file to include.
{$I-,Q-,R-,S-}
var n: integer;
begin
  read(n)
end.
