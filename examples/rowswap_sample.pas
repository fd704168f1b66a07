program lab;
var 
  i, j, t: integer;
  A: array[1..3,1..5] of integer;
begin
  randomize;
  for i := 1 to 3 do
    for j := 1 to 5 do
      A[i, j] := random(10)+1;
  writeln('Исходный массив:');
  for i := 1 to 3 do
  begin
    for j := 1 to 5 do
      write(A[i, j]:3);
    writeln;
  end;    
  for i := 1 to 5 do
  begin
    t := A[1, i];
    A[1,i] := A[3,i];
    A[3,i] := t;
  end;
  writeln('Новый массив:');
  for i := 1 to 3 do
  begin
    for j := 1 to 5 do
      write(A[i, j]:3);
    writeln;
  end;  
end.
