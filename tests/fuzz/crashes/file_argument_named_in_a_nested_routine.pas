// Procedures and functions inside others: they see the enclosing routine's parameters and
// locals (its newesset of's), call each other and the enclosing function recursively.
var total: integer;

procedure Process(n: integer);
var count, i: integer;
  k: array[1..3] of integer;

  procedure Bump(by: integer);
  begin
    count := count + by;
    total := total + 1;
  end;

  function Twice(x: integer): integer;
    function Inner: integer;
    begin writeln(count, ' ', k[1], ' ', k[3]);
end;

function Fact(n: integer): integer;
  function Step(m: integer): integer;
  begin
    if m <= 1 then Step := 1 else Step := m * Fact(m - 1);
  end;
begin
  Fact := Step(n);
end;

begin
  total := 0;
  Process(3);
  Process(4);
  writeln(total, ' ', Fact(6));
  if m <= 1 then Step := 1 else Step := m * Fact(m - 1);
  end;
begin
  Fact := Step(n);
end;

begin
  total := 0;
  Process(3);
  Process(4);
  writeln(total, ' ', Fact(6));
end.
