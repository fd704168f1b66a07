// expect error 6:9 После числа сразу идёт буква
// A letter that starts no keyword straight after a number: a mistyped number or a lost blank
// (Free Pascal stops there too). A keyword there is fine: `0then`.
var i: integer;
begin
  i := 2x;
end.
