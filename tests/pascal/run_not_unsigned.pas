// not of an unsigned narrow value keeps its type, as in Free Pascal: not of a byte 1 is 254,
// of a word 0 is 65535; a subrange takes the smallest of byte, word and longword that holds it,
// a signed one (shortint, -5..5) stays signed; a function's byte result is checked as a byte.
type t1 = 0..10; t2 = 0..300; t3 = -5..5; t4 = 0..70000; t5 = 1..255;
  rec = record f: byte; g: array[1..2] of word end;
var a: t1; b: t2; c: t3; d: t4; e: t5; arr: array[1..2] of byte; i: integer;
  bb: byte; w: word; s: shortint; si: smallint; r: rec;
function f: byte; begin f := 3 end;
begin
  a := 3; b := 3; c := 3; d := 3; e := 3; arr[1] := 0;
  writeln(not a); writeln(not b); writeln(not c); writeln(not d); writeln(not e);
  writeln(not arr[1]); writeln(not f);
  i := not arr[1]; writeln(i);
  writeln(not (arr[1] + 1));
  writeln(not a * 2);
  bb := 1; w := 0; s := 5; si := 7;
  writeln(not bb, ' ', not w, ' ', not s, ' ', not si);
  bb := not bb; writeln(bb);
  w := not w; writeln(w);
  writeln(not not bb);
  r.f := 0; r.g[2] := 1;
  with r do writeln(not f, ' ', not g[2]);
  writeln(not r.f, ' ', not r.g[2]);
  writeln(not i);
end.
