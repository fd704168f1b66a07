{ Задание: заполнить массив одной процедурой, вывести другой, поменять местами первый и последний элементы. }
program ArrayProcedures;
const
  N = 6;
type
  TRow = array[1..N] of integer;
var
  a: TRow;
  t: integer;

{ Массив передаётся как var: процедура заполняет массив вызывающей программы }
procedure Fill(var m: TRow);
var
  i: integer;
begin
  for i := 1 to N do
    m[i] := i * i;
end;

{ const: процедура только читает массив и не может его изменить }
procedure Print(const m: TRow);
var
  i: integer;
begin
  for i := 1 to N do
    write(m[i]:4);
  writeln;
end;

begin
  Fill(a);
  Print(a);
  t := a[1];
  a[1] := a[N];
  a[N] := t;
  Print(a);
end.
