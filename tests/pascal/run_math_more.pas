// The rest of math: arcsin, arccos, arctan2, sign, hypot, cotan, logn, degtorad, radtodeg, in
// extended precision as the unit works them out.
uses math;
var x: real; i: integer; side, angle: real;
begin
  x := 0.5; i := -3;
  writeln(arcsin(x)); writeln(arccos(x)); writeln(arctan2(1, 2)); writeln(arctan2(x, -x));
  writeln(sign(i), ' ', sign(x), ' ', sign(0), ' ', sign(-2.5), ' ', sign(x - 1), sign(i * 0));
  writeln(hypot(3, 4)); writeln(cotan(1)); writeln(logn(2, 8)); writeln(arcsin(1));
  writeln(arcsin(x):0:4, ' ', arccos(0):0:6);
  x := arcsin(x); writeln(x);
  writeln(degtorad(180)); writeln(radtodeg(pi));
  { a triangle's angle from its sides, as a geometry task asks }
  side := 5;
  angle := radtodeg(arccos((side * side + 16 - 9) / (2 * side * 4)));
  writeln(angle:0:2, ' ', max(i, 2), ' ', min(x, 0.25):0:2, ' ', floor(-2.5), ' ', ceil(2.1));
end.
