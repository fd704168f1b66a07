// Recursion: a factorial, Fibonacci numbers, the greatest common divisor, and a procedure
// that calls itself to print digits in order.
var
  k: integer;

function Fact(n: integer): longint;
begin
  if n <= 1 then
    Fact := 1
  else
    Fact := n * Fact(n - 1);
end;

function Fib(n: integer): integer;
begin
  if n < 2 then
    Result := n
  else
    Result := Fib(n - 1) + Fib(n - 2);
end;

function Gcd(a, b: integer): integer;
begin
  if b = 0 then
    exit(a);
  Gcd := Gcd(b, a mod b);
end;

procedure Digits(n: integer);
begin
  if n >= 10 then
    Digits(n div 10);
  write(n mod 10, ' ');
end;

begin
  for k := 0 to 10 do
    write(Fact(k), ' ');
  writeln;
  for k := 1 to 15 do
    write(Fib(k), ' ');
  writeln;
  writeln(Gcd(84, 36), ' ', Gcd(17, 5), ' ', Gcd(0, 9));
  Digits(90417);
  writeln;
end.
