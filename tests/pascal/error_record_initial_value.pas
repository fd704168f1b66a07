// expect error 4:13 Начальные значения записей
// A record's initial value in brackets with field names is not supported.
type P = record a: integer; b: real end;
var p1: P = (a: 1; b: 2.0);
begin writeln(p1.a) end.

