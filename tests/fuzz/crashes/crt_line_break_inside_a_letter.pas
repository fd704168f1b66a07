{ Задание: по��азывать меню, очищая экран перед каждым его показом, и выполнять
  выбранное действие (квадрат или факториал числа), пока не выбран 0. }
program Menu;
uses crt;
var
  choice, n, i, f: integer;
begin
  repeat
    clrscr;
    writeln('1 - квадрат числа');
    writeln('2 - факториал числа');
    writeln('0 - выход');
    write('Ваш выбор: ');
    readln(choice);
    case choice of
      1: begin
           write('Число: ');
           readln(n);
           writeln(n, ' в квадрате = ', n * n);
         end;
      2: begin
           write('Число: ');
           readln(n);
           f := 1;
           for i := 2 to n do
             f := f * i;
           writeln(n, '! = ', f);
         end;
      0: writeln('До свидания!');
    else
      writeln('Нет такого пункта: ', choice);
    end;
  until choice = 0;
end.
%%
1
7
2
5
3
0
