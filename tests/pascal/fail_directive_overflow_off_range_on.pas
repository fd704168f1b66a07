// expect runtime error 9:3 Переполнение: значение 2147483648 не помещается в «x»
// {$Q-} does not let a store into an integer wrap: the sum is worked out in 64 bits, and what
// does not fit the integer is Free Pascal's range error while {$R+} holds.
{$Q-}
var
  x: integer;
begin
  x := 2147483647;
  x := x + 1;
  writeln(x)
end.
