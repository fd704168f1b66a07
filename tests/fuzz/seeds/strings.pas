var s, t: string; u: string[3]; c: char; i, n, code: integer; cnt: array['a'..'e'] of integer;
function Rev(const a: string): string;
var k: integer;
begin
  Result := '';
  for k := length(a) downto 1 do Result := Result + a[k];
end;
begin
  readln(s);
  t := Rev(s) + #33;
  u := t;
  for c := 'a' to 'e' do cnt[c] := 0;
  for i := 1 to length(s) do
    case s[i] of
      'a'..'e': inc(cnt[s[i]]);
    end;
  s[1] := upcase(s[1]);
  delete(t, 2, 1); insert('<', t, 1);
  str(length(t):4, s); val(copy(s, 3, 2), n, code);
  writeln(s, t:8, u, pos('a', t), ord(succ('a')), chr(66), n, code, s < t, cnt['a']);
end.
