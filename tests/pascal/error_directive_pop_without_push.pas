// expect error 4:3 Директива «{$pop}» без {$push} перед ней.
// {$pop} brings back what {$push} kept: without one it has nothing to bring.
begin
  {$pop}
  writeln(1)
end.
