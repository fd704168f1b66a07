// expect error 6:11 Массив записей внутри записи не поддерживается: объявите его отдельной переменной.
// A record inside a record is taken by its fields; an array of records inside one is refused.
type
  TDate = record d, m: integer; end;
  TPupil = record
    born: array[1..2] of TDate;
  end;
begin
end.
