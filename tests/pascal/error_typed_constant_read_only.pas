// expect error 12:3 «limit» — типизированная константа, объявленная при {$J-}: её нельзя изменять.
// Under {$J-} a typed constant may not be changed: assigned, read into, given as a var
// parameter; one declared under {$J+} may.
{$J-}
const limit: integer = 10;
{$WRITEABLECONST ON}
const count: integer = 0;

begin
  count := count + 1;
  writeln(limit + count);
  limit := 5
end.
