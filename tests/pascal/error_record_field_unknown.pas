// expect error 6:5 У записи «TPupil» нет поля «mrak»: её поля — name_len, mark.
// A misspelt field names the fields the record has.
type TPupil = record name_len, mark: integer; end;
var p: TPupil;
begin
  p.mrak := 5;
end.
