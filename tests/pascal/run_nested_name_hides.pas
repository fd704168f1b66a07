// An inner routine's name is known inside the routine around it and hides a program-level one
// of the same name there; outside, the program's own is called.
procedure Q;
begin
  writeln(0);
end;
procedure P;
  procedure Q;
  begin
    writeln(1);
  end;
begin
  Q;
end;
begin
  P;
  Q;
end.
