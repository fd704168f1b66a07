// expect error 4:9 ansistring
// Long strings stay outside this Pascal: string is Free Pascal's shortstring here.
var
  name: ansistring;
begin
  name := 'x';
end.
