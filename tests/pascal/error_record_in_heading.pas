// expect error 3:19 Запись описывается в разделе type
// A record written out in a parameter list: Free Pascal wants a type's name there too.
procedure Show(p: record x: integer; end);
begin
end;
begin
end.
