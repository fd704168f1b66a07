program p;
var x: integer;
begin
  read(x);​
  writeln(x)‮
end..
%%
﻿1234