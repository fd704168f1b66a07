{ Comments of one kind nest: { inner } and the outer one goes on }
(* the same (* with these *) still a comment *)
var a: integer;
begin
  a := 1; { writeln('hidden'); { nested } writeln('hidden too'); }
  writeln(a) // { an unclosed brace in a line comment is nothing
end.
