// {$ifdef}, {$ifndef}, {$if}, {$elseif}, {$else}, {$endif}, {$define} and {$undef}: only the
// branch that holds is compiled; Free Pascal's own symbols for x86_64 Linux are defined.
{$define TEACHER}
var n: integer;
begin
  n := 0;
{$ifdef TEACHER}
  writeln('teacher');
{$else}
  writeln('student');
  this is not even Pascal 'and a quote }
{$endif}
{$undef TEACHER}
{$ifndef teacher} writeln('not defined now'); {$endif}
{$if defined(FPC) and defined(CPU64) and (FPC_FULLVERSION >= 30000)}
  writeln('fpc 3, 64 bits');
{$elseif defined(CPU32)}
  writeln('32 bits');
{$else}
  writeln('other');
{$endif}
{$ifdef LINUX}{$ifdef UNIX} n := n + 1; {$endif}{$endif}
{$ifdef WINDOWS} n := n + 10; {$endif}
{$if not defined(FPC_OBJFPC)} n := n + 100; {$endif}
(*$IFOPT R+*) n := n + 1000; (*$ENDIF*)
  writeln(n);
{$ifdef NEVER}
end.
{$endif}
  writeln('after')
end.
