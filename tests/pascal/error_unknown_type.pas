// expect error 4:6 integr
// A misspelt type name.
var
  a: integr;
begin
  a := 1;
end.
