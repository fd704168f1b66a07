// expect runtime error 9:3 Значение 4294901772 не входит в диапазон «w»: от 0 до 65535.
// val into a word reads a number of up to 64 bits, and the number is then checked against the
// word's range, as Free Pascal does with -Cr (its run-time error 201); the code is 0 by then.
var w: word; c: integer;
begin
  val('65535', w, c);
  writeln(w, ' ', c);
  c := 99;
  val('4294901772', w, c);
  writeln(w, ' ', c);
end.
