// A block variable starts at zero each time its declaration is run, in a loop's body too.
begin
  for var i := 1 to 3 do
  begin
    var t: integer;
    var s: string;
    var ok: boolean;
    t += i;
    s += 'a';
    print(t, s, ok);
  end;
  println;
  var total: real;
  println(total);
end.
