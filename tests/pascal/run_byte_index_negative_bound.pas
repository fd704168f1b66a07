// A byte above 127 as the index of an array from a negative bound reads that element.
// (not in FPC) Free Pascal 3.2.2 takes the byte as a signed one there and reads outside the
// array: its test tw38413, fixed in later versions.
var
  arr: array[-1..140] of byte;
  i: integer;
  index, value: byte;
begin
  for i := -1 to 140 do
    arr[i] := 4;
  arr[133] := 5;
  index := 133;
  value := arr[index];
  if value <> 5 then
    halt(1);
  writeln('ok ', value);
end.
