// expect error 6:11 Запись внутри записи не поддерживается
// A record as a field of a record is refused at the field's type.
type
  TDate = record d, m: integer; end;
  TPupil = record
    born: TDate;
  end;
begin
end.
