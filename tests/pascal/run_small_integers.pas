// byte, word, shortint and smallint: integers that take only their range's values (checked where
// they are stored, read, increased or passed, as Free Pascal checks them with -Cr); arithmetic
// with them is done in the wide integers, so 200 + 200 is 400.
var b: byte; w: word; s: shortint; m: smallint; a: array[1..3] of byte; i: integer;
procedure P(x: byte); begin writeln(x) end;
begin
  b := 200; w := 65535; s := -128; m := 32767;
  writeln(b + b, ' ', w * 2, ' ', s - 1, ' ', m + 1);
  for i := 1 to 3 do a[i] := i * 80;
  writeln(a[1] + a[2] + a[3]);
  P(b);
  inc(b, 55); writeln(b);
end.
