// expect error 10:8 Параметр «s» процедуры «Fill» — var-параметр типа string, а «short» — string[4]: при {$V+} (так и в {$mode tp} и {$mode delphi}) строка по ссылке передаётся только той же длины, как в Free Pascal.
// Under {$V+} a var string parameter takes a string of its own length only, as Free Pascal
// checks ("String types have to match exactly in $V+ mode"); {$P+} would open it to any.
{$V+}
type TShort = string[4];
procedure Fill(var s: string); begin s := '12345678' end;
var short: TShort;
begin
  short := 'ab';
  Fill(short);
  writeln(short);
end.
