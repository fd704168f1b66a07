// expect error 4:3
// A variable named in Russian letters.
var
  сумма: integer;
begin
  сумма := 1;
end.
