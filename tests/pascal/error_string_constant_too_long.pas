// expect error 4:14 Строковая константа «Long» длиннее 255 символов (260): в строке здесь, как в Free Pascal без {$H+}, не больше 255 символов. Разбейте её на несколько констант.
// A string constant holds at most 255 letters (Free Pascal: "String constant too long while
// ansistrings are disabled"); a literal in a statement is cut as a string keeps it.
const Long = 'abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij';
begin
  writeln(length(Long));
end.
