// What Free Pascal passes by var among integer types: a subrange into a wider one stored alike
// (1..5 into 0..10 and into a shortint), a byte into 0..255, an integer into a longint.
type TRange = 0..10; TByte = 0..255;
procedure Inc10(var r: TRange); begin r := r + 5 end;
procedure Twice(var s: shortint); begin s := s * 2 end;
procedure Half(var b: TByte); begin b := b div 2 end;
procedure Add(var l: longint); begin l := l + 1 end;
var
  m: 1..5; b: byte; i: integer;
begin
  m := 5; Inc10(m); writeln(m); // 10 in a 1..5: Free Pascal does not check it there either
  m := 3; Twice(m); writeln(m);
  b := 200; Half(b); writeln(b);
  i := 41; Add(i); writeln(i);
end.
