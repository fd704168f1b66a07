// expect error 4:11 «power» — функция модуля math: добавьте после заголовка программы строку «uses math;»
// max, min, power, ceil, floor, log10, log2 and tan need uses math, as in Free Pascal.
begin
  writeln(power(2, 3):0:0);
end.
