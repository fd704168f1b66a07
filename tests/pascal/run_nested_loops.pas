// Three nested loops whose inner bounds hang on the outer variables: the ways to make 10 as
// i + j + k with i < j < k.
var i, j, k, n: integer;
begin
  n := 0;
  for i := 1 to 8 do
    for j := i + 1 to 9 do
      for k := j + 1 to 10 do
        if i + j + k = 10 then
        begin
          writeln(i, ' + ', j, ' + ', k);
          n := n + 1;
        end;
  writeln(n);
end.
