// expect error 6:5 в char помещается один символ
// A string does not go into a char.
var c: char;
  s: string;
begin
  c := s;
end.
