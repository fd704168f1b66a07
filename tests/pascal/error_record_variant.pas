// expect error 6:5 Записи с вариантами (case внутри record) не поддерживаются
// A variant part in a record is refused where it begins.
type
  TShape = record
    x: integer;
    case round: boolean of
      true: (r: real);
      false: (w, h: real);
  end;
begin
end.
