// Comments of the three kinds, one kind inside another, and comment signs inside strings.
{ a brace comment
  over two lines }
(* a parenthesis-star comment with a } in it *)
var a: integer; // to the end of the line { not opened
begin
  a := 1; { (* nested inside braces *) } a := a + 1;
  (* { braces inside } *) a := a * 10;
  a := a {inside an expression} + 5;
  writeln('{not a comment} (* nor this *) // nor this ', a);
  // writeln('skipped');
  { writeln('skipped too'); }
  writeln(a (* here *));
  {}(**)
end.
