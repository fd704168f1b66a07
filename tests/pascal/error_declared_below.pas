var a: array[1..N] of integer;
const N = 3;
begin
end.
// expect error 1:17 ниже, на строке 2
