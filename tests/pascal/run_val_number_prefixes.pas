// val takes $FF, %101, &17 and 0x1F as Free Pascal does, a hex number as its 32 bits, and
// says where the first wrong character is (digits past 64 bits too).
procedure t(s: string);
var x, code: integer;
begin x := 77; val(s, x, code); writeln('"', s, '" ', x, ' ', code) end;
begin
  t('$'); t('$G'); t('12a'); t('-'); t(''); t('0x'); t('+-5'); t('99999999999999999999');
  t('$FFFFFFFF'); t('-$80000000'); t('$80000000'); t('-$7FFFFFFF'); t('%102'); t('&9'); t('0X1f'); t('0x-1'); t(' $ff'); t('$ ff'); t('-0x10'); t('00x1'); t('%'); t('&');
  t('  -12'); t('12 ');
end.
