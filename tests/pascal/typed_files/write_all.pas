program write_all;
{ Writes the typed files whose bytes pascal_files_test compares with its own:
  fpc -Mobjfpc -Cr -Co write_all.pas && ./write_all && xxd -p *.dat }
type
  TColor = (red, green, blue);
  TRec = record
    b: boolean;
    n: integer;
    c: char;
    r: real;
    w: word;
    s: string[3];
    e: TColor;
    q: int64;
    sh: shortint;
  end;
  TPair = record
    w: word;
    k: cardinal;
    m: smallint;
  end;
var
  fi: file of integer;
  fr: file of real;
  fc: file of char;
  fb: file of boolean;
  fe: file of TColor;
  fs: file of string[5];
  fq: file of qword;
  frec: file of TRec;
  fp: file of TPair;
  r: TRec;
  p: TPair;
begin
  assign(fi, 'integer.dat'); rewrite(fi); write(fi, 5, -7, 2147483647); close(fi);
  assign(fr, 'real.dat'); rewrite(fr); write(fr, 1.5, -0.1); close(fr);
  assign(fc, 'char.dat'); rewrite(fc); write(fc, 'A', #10, ''''); close(fc);
  assign(fb, 'boolean.dat'); rewrite(fb); write(fb, true, false); close(fb);
  assign(fe, 'enum.dat'); rewrite(fe); write(fe, blue, red); close(fe);
  assign(fs, 'string.dat'); rewrite(fs); write(fs, 'ab', 'hello'); close(fs);
  assign(fq, 'qword.dat'); rewrite(fq); write(fq, 18446744073709551615); close(fq);
  r.b := true; r.n := -2; r.c := 'A'; r.r := 1.5; r.w := 65535; r.s := 'xy'; r.e := blue;
  r.q := 5; r.sh := -1;
  assign(frec, 'record.dat'); rewrite(frec); write(frec, r); close(frec);
  p.w := 1; p.k := 4000000000; p.m := -3;
  assign(fp, 'pair.dat'); rewrite(fp); write(fp, p); close(fp);
end.
