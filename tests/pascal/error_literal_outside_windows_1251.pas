// expect error 5:20 Символ «😀» нельзя записать в строке
// A string holds letters of Windows-1251 only (a comment may hold anything: 😀, ä, 中).
program Smile;
begin
  writeln('Улыбка: 😀');
end.
