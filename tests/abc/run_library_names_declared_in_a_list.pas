// Names of the dialect's functions declared in a list are the program's own names.
type TRow = array[1..3] of integer;
var n: integer;
    arr, other: TRow;

function Sum(const a: TRow; ArrFill, print: integer): integer;
begin
  Result := a[1] + a[2] + a[3] + ArrFill + print;
end;

begin
  for n := 1 to 3 do
  begin
    arr[n] := n * 10;
    other[n] := arr[n] + 1;
  end;
  writeln(arr[2], ' ', other[3]);
  var total := Sum(arr, 1, 2);
  writeln(total);
end.
