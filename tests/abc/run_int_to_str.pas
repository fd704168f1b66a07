// IntToStr as the whole right side of an assignment, with the type of var s := … inferred.
begin
  var n := 42;
  var s := IntToStr(n * 2);
  var t: string;
  t := IntToStr(-7);
  println(s + t, Length(s + t));
end.
