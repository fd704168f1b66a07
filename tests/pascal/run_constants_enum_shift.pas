// Constants worked out when compiling: succ and pred of an enumeration's value (printed by
// name), shl, shr, xor, high of an enumeration.
type
   weekdays =  (Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);
const
   a = chr(65);
   b = 41;
   c = succ(b);
   d = pred(pred(b));
   e = ord(a);
   m = ord(Monday);
   n = succ(Monday);
   o = pred(n);
   q = 12 div 7;
   s = 11 and 5;
   u = 11 xor 5;
   v = 11 shl 3;
   w = 4711 shr 4;
   last = high(weekdays);
begin
   writeln('a=', a, ' c=', c, ' d=', d, ' e=', e, ' m=', m);
   writeln('n=', n, ' o=', o, ' ', ord(n), ' q=', q, ' s=', s, ' u=', u, ' v=', v, ' w=', w, ' ', last);
end.
