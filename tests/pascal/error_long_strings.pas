// expect error 3:1 {$H+}
// With {$H+} a string is an ansistring, which this Pascal does not have.
{$H+}
var s: string;
begin
  s := 'x';
end.
