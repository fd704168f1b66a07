// case with single values, lists, ranges, else with several statements, a boolean selector,
// a value no branch has and no else, a constant as a value, and break inside a case.
const Top = 5;
var i, mark: integer;
    ok: boolean;
begin
  for i := 0 to 7 do
  begin
    mark := i;
    case mark of
      1: writeln(i, ': плохо');
      2, 3: writeln(i, ': слабо');
      4..Top: begin
        write(i, ': ');
        writeln('хорошо')
      end;
      6: ;
    else
      write(i, ': ');
      writeln('нет такой оценки')
    end
  end;
  for i := 1 to 4 do
  begin
    ok := odd(i);
    case ok of
      true: write('нечёт ');
      false: write('чёт ')
    end;
    case i * 2 of
      2, 4: ;
      6: break
    end
  end;
  writeln(i);
  case i of
    10: writeln('нет')
  end;
  Case i Of
    -5..0: writeln('нет');
    3: writeln('три');
  otherwise writeln('нет')
  End;
end.
