// expect runtime error 8:3 Ошибка ввода-вывода 2, случившаяся при {$I-}, не проверена через IOResult
// An error under {$I-} that nobody takes with IOResult stops the next I/O under {$I+}, as
// Free Pascal's run-time error 2.
var f: text;
begin
  assign(f, 'nothere.txt');
  {$I-} reset(f); {$I+}
  writeln('after reset');
end.
