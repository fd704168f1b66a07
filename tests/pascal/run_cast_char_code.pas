// byte(c), integer(c), word(c), longint(c) of a character give its code, as olympiad programs
// turn a digit into its value: byte(c) - byte('0').
var c: char; n: integer; s: string;
begin
  c := '7'; s := 'A9';
  n := byte(c) - byte('0');
  writeln(n, ' ', integer(s[1]), ' ', word(s[2]) * 2, ' ', longint('z'), ' ', smallint(#200));
end.
