// expect runtime error 7:3 (not in FPC)
// ceil gives an integer; Free Pascal wraps 3e9 into -1294967296 without a word.
uses math;
var x: real;
begin
  x := 3e9;
  writeln(ceil(x));
end.
