// Keywords and names are the same word in any letter case.
PROGRAM MixedCase;
VAR Total, I: Integer; Flag: BOOLEAN;
Begin
  total := 0;
  FOR i := 1 TO 4 Do TOTAL := Total + I;
  flag := TOTAL > 5;
  WriteLn(Total, ' ', FLAG, ' ', True, ' ', NOT flag, ' ', 7 MOD 4, ' ', 7 Div 4);
  IF Flag THEN WRITELN('yes') ELSE writeln('no');
END.
