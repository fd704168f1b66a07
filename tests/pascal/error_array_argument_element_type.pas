// expect error 9:8 Параметр «a» процедуры «Show» — array[1..3] of integer, а «marks» — array[1..3] of byte.
// An array goes to an array parameter only with elements of the same type: bytes are not
// integers there (Free Pascal: "Incompatible type for arg no. 1").
type TRow = array[1..3] of integer;
procedure Show(const a: TRow); begin writeln(a[1]) end;
var marks: array[1..3] of byte;
begin
  marks[1] := 5; marks[2] := 4; marks[3] := 3;
  Show(marks);
end.
