{$mode tp}
// maxlongint is a longint's top in every mode, where maxint follows the mode's integer.
var big: longint;
begin
  big := maxlongint;
  writeln(maxint, ' ', maxlongint, ' ', big - maxint);
  if big = maxlongint then
    writeln('ok');
end.
