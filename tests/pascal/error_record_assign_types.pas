// expect error 7:5 «p» — запись типа TA, а «q» — запись типа TB: присвоить можно только запись того же типа.
// Two record types with the same fields are still different types, as in Free Pascal.
type TA = record x: integer; end;
     TB = record x: integer; end;
var p: TA; q: TB;
begin
  p := q;
end.
