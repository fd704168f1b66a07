// expect error 5:3 «system.halt» — стандартное имя, а в программе объявлена своя «halt»
// An olympiad habit: an own halt that closes the files, then calls the standard one.
procedure halt;
begin
  system.halt(0);
end;
begin
  halt;
end.
