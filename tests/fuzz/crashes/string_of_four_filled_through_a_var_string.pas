// expect error 10:8 Параметр «s» процедуры «Fill» — var-параметр типа string, а «short» — string[4]: при {$V+} (так и в {$mode tp} и {$mode delphi}) строка по ссылке передаётся только той же длины, как в Free Pascal.
// Under {$V+} $V+}
type TShort = string[4];
procedure Fill(var s: string); begin s := '12345678' end;
var short: TShort;
begin
  short := 'ab';
  Fill(short);
  writeln(short);
end.
