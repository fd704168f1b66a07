// loop N do: N turns; its counter shows as «loop», in a loop inside one as «loop2».
begin
  var s := 0;
  loop 3 do
    s += 1;
  var n := 2;
  loop n do
  begin
    loop 4 do
      s += 10;
    print(s);
  end;
  println;
  println(s);
end.
