// What a screen reader hears for the steps of a teacher's program: the line and the statement,
// loops and conditions, reads, writes, what was printed or typed, and the error.
#include "player.h"
#include "step_text.h"
#include "step_words.h"
#include "text_files.h"

#include <QtTest>

using namespace rowswap::pascal;

// The tests share one shape: compile a small Pascal program, run it to get a trace, collect
// StepAnnouncement for each step and compare the whole list. A step that is missing, added or out
// of order therefore fails as surely as a wrong word. The random generator is there because Run
// takes one; none of these programs draws a number.
class StepWordsTest : public QObject {
    Q_OBJECT

private slots:
    // eof and eoln are said as what the input answered; clrscr as the screen cleared; gotoxy and
    // the colours as having no effect on a screen that shows text in order.
    void inputAndCrt() {
        const CompileResult c = Compile("uses crt;\n"
                                        "var x: integer;\n"
                                        "begin\n"
                                        "  while not eof do readln(x);\n"
                                        "  clrscr; gotoxy(2, 3); textcolor(red); Delay(1);\n"
                                        "  if eoln then writeln(x)\n"
                                        "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        // The input is a single 5 with no line end. The readln uses it up, so the second eof is
        // true and the loop makes one pass; eoln is then true as well, which leads to the writeln.
        const Trace t = Run(c.program, "5", random);
        QStringList said;
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
        }
        // Neighbouring literals with no comma between them are one string, so the first two lines
        // are a single announcement. There are nine entries for nine steps: the loop header twice,
        // its body once, the four crt calls, the if and its writeln.
        const QStringList expected = {
            "Строка 4: while not eof do. Ввод не закончился. Условие not eof истинно: начало "
            "цикла",
            "Строка 4: readln(x). Изменено: x = 5. Введено: 5",
            "Строка 4: while not eof do. Ввод закончился. Условие not eof ложно: выход из цикла",
            "Строка 5: clrscr. Экран очищен",
            "Строка 5: gotoxy(2, 3). gotoxy не действует: экран показывает текст по порядку",
            "Строка 5: textcolor(red). Цвет не меняется: экран показывает текст одним цветом",
            "Строка 5: Delay(1). delay не ждёт: паузу задают шаги",
            "Строка 6: if eoln then. Строка ввода закончилась. Условие eoln истинно",
            "Строка 6: writeln(x). Прочитано: x = 5. Экран: 5",
        };
        QCOMPARE(said, expected);
    }

    // The program's own procedure named as one of crt's is not crt's: its call says nothing
    // of the screen.
    void ownProcedureNamedAsCrts() {
        // The program uses crt and then declares a gotoxy of its own, which hides the unit's.
        // Announcements that went by the name alone would call it a screen command.
        const CompileResult c = Compile("uses crt;\n"
                                        "procedure gotoxy(x, y: integer);\n"
                                        "begin\n"
                                        "end;\n"
                                        "begin\n"
                                        "  gotoxy(2, 3)\n"
                                        "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        // Each step is checked, not just the call, so the phrase may not turn up on the
        // procedure's end either. The phrase is the one inputAndCrt expects for crt's own gotoxy.
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            const QString said = StepAnnouncement(c.program, t, k);
            QVERIFY2(!said.contains(QStringLiteral("не действует")), qPrintable(said));
        }
    }

    // What a step took from a file and what it wrote to one; eof of a file is said by the
    // condition, not as the input's answer.
    void files() {
        const CompileResult c =
            Compile("var f, g: text; x: integer;\n"
                    "begin\n"
                    "  assign(f, 'in.txt'); reset(f);\n"
                    "  assign(g, 'out.txt'); rewrite(g);\n"
                    "  while not eof(f) do begin readln(f, x); write(g, x * 2, ' ') end;\n"
                    "  writeln(g);\n"
                    "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        MemoryFiles files;
        // One line in the file means one pass of the loop: eof(f) is false before the readln and
        // true after it. The files live in memory, so the test leaves nothing on disk.
        files.files["in.txt"] = "3\n";
        const Trace t = Run(c.program, "", random, files);
        QStringList said;
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
        }
        // A file variable's value is its name and state, so a readln changes two things: x, and
        // the line that f stands at. The write puts out 6 and a blank, but the blank is not said.
        // A bare writeln has no text to say, so the line end itself is named.
        const QStringList expected = {
            "Строка 3: assign(f, 'in.txt'). Изменено: f = 'in.txt: закрыт'",
            "Строка 3: reset(f). Изменено: f = 'in.txt: чтение, строка 1'",
            "Строка 4: assign(g, 'out.txt'). Изменено: g = 'out.txt: закрыт'",
            "Строка 4: rewrite(g). Изменено: g = 'out.txt: запись'",
            "Строка 5: while not eof(f) do. Условие not eof(f) истинно: начало цикла",
            "Строка 5: readln(f, x). Изменено: x = 3, f = 'in.txt: чтение, строка 2'. Из файла "
            "in.txt "
            "прочитано: 3",
            "Строка 5: write(g, x * 2, ' '). Прочитано: x = 3. В файл out.txt записано: 6",
            "Строка 5: while not eof(f) do. Условие not eof(f) ложно: выход из цикла",
            "Строка 6: writeln(g). В файл out.txt записано: перевод строки",
        };
        QCOMPARE(said, expected);
    }

    void announcements() {
        // With s = 7 the while makes two passes, 7 to 2 and 2 to -3, so its header is said in
        // three ways: entering, going on and leaving. The second for has its start above its end
        // and makes no pass at all. The last statement reads i after that loop, which is a
        // run-time error.
        const CompileResult c = Compile("var a: array[1..3] of integer;\n"
                                        "  i, s: integer;\n"
                                        "  ok: boolean;\n"
                                        "begin\n"
                                        "  read(s); ok := s > 1;\n"
                                        "  for i := 1 to 2 do a[i] := i * s;\n"
                                        "  while s > 0 do s := s - 5;\n"
                                        "  if ok then writeln('a[1] = ', a[1]);\n"
                                        "  for i := 3 to 2 do s := 0;\n"
                                        "  a[i] := 1\n"
                                        "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "7\n", random);
        QStringList said;
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
        }
        // A for header is worded by what it does: the first says that the loop begins, the next
        // gives only the new value, and the last says that it is left with i = 3, one past the
        // end. The failing assignment is a step of the trace too, and its announcement carries the
        // error in place of reads and changes.
        const QStringList expected = {
            "Строка 5: read(s). Изменено: s = 7. Введено: 7",
            "Строка 5: ok := s > 1. Прочитано: s = 7. Изменено: ok = TRUE",
            "Строка 6: for i := 1 to 2 do. Начало цикла по i. Изменено: i = 1",
            "Строка 6: a[i] := i * s. Прочитано: i = 1, s = 7. Изменено: a[1] = 7",
            "Строка 6: for i := 1 to 2 do. Изменено: i = 2",
            "Строка 6: a[i] := i * s. Прочитано: i = 2, s = 7. Изменено: a[2] = 14",
            "Строка 6: for i := 1 to 2 do. Выход из цикла по i. Изменено: i = 3",
            "Строка 7: while s > 0 do. Условие s > 0 истинно: начало цикла. Прочитано: s = 7",
            "Строка 7: s := s - 5. Прочитано: s = 7. Изменено: s = 2",
            "Строка 7: while s > 0 do. Условие s > 0 истинно: цикл продолжается. Прочитано: s = 2",
            "Строка 7: s := s - 5. Прочитано: s = 2. Изменено: s = -3",
            "Строка 7: while s > 0 do. Условие s > 0 ложно: выход из цикла. Прочитано: s = -3",
            "Строка 8: if ok then. Условие ok истинно. Прочитано: ok = TRUE",
            "Строка 8: writeln('a[1] = ', a[1]). Прочитано: a[1] = 7. Экран: a[1] = 7",
            "Строка 9: for i := 3 to 2 do. Цикл по i не выполняется ни разу. Изменено: i = 3",
            "Строка 10: a[i] := 1. Ошибка выполнения: После цикла for значение переменной «i» "
            "не определено: присвойте ей значение, прежде чем использовать.",
        };
        QCOMPARE(said, expected);
    }

    // The condition as written, with its answer; the keywords in any case, over two lines.
    // A record's cells by their fields: a field written, a with, a swap of two elements, a
    // record parameter's frame, an unassigned field read.
    void records() {
        // The avg of a[2] is never assigned, and the rest of the program turns on that. Copying
        // a[2] over a[1] takes away the avg that a[1] had, so the final writeln reads a field
        // without a value and stops the run.
        const CompileResult c = Compile("type P = record mark: integer; avg: real; end;\n"
                                        "var a: array[1..2] of P; t: P;\n"
                                        "procedure Show(const x: P); begin writeln(x.mark) end;\n"
                                        "begin\n"
                                        "  with a[2] do mark := 4;\n"
                                        "  a[1].mark := 5; a[1].avg := 4.5;\n"
                                        "  t := a[1]; a[1] := a[2];\n"
                                        "  Show(t);\n"
                                        "  writeln(a[1].avg)\n"
                                        "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        QStringList said;
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
        }
        // Copying a record names only the fields that have a value as read: two for t := a[1], one
        // for a[1] := a[2]. The field that loses its value is still a change, shown as ?!. The
        // const record parameter is shown as a link, x → t, so inside Show the value read is named
        // t.mark and not x.mark.
        const QStringList expected = {
            "Строка 5: with a[2] do",
            "Строка 5: mark := 4. Изменено: a[2].mark = 4",
            "Строка 6: a[1].mark := 5. Изменено: a[1].mark = 5",
            "Строка 6: a[1].avg := 4.5. Изменено: a[1].avg = 4.5",
            "Строка 7: t := a[1]. Прочитано: a[1].mark = 5, a[1].avg = 4.5. Изменено: t.mark = 5, "
            "t.avg = 4.5",
            "Строка 7: a[1] := a[2]. Прочитано: a[2].mark = 4. Изменено: a[1].mark = 4, "
            "a[1].avg = ?!",
            "Строка 8: Show(t). Вызов Show(x → t), глубина 1. Изменено: x → t",
            "Строка 3: writeln(x.mark). Процедура Show, глубина 1. Прочитано: t.mark = 5. Экран: 5",
            "Строка 3: end. Процедура Show закончилась",
            "Строка 9: writeln(a[1].avg). Ошибка выполнения: Поле «a[1].avg» ещё не получило "
            "значения: его читают раньше, чем в него что-то записали.",
        };
        QCOMPARE(said, expected);
    }

    void conditionsAnswered() {
        // The repeat runs twice, taking i from 2 to 1 to 0. Both halves of the or are then false,
        // so i := 1 is passed over. The last loop has an empty body, which makes no step of its
        // own: only its two headers appear.
        const CompileResult c = Compile("var i: integer;\nbegin\n  i := 2;\n"
                                        "  REPEAT dec(i) UNTIL i = 0;\n"
                                        "  If (i > 0) or\n     (i < -5) Then i := 1;\n"
                                        "  for i := 1 to 1 do ;\nend.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        QStringList said;
        QList<int> answers; // 1 true, 0 false, -1 none
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
            const std::optional<bool> a = ConditionAnswer(c.program, t, k);
            // The optional is flattened to a number so that a step without a condition (-1) stays
            // apart from one whose answer is false (0). The list runs in parallel with said, one
            // entry to a step.
            answers << (a ? int(*a) : -1);
        }
        // The keywords keep the case they were typed in, while the line break and the blanks
        // inside the If become one space. An until that is true leaves its loop, the opposite of a
        // while, so the wording cannot be chosen by the answer alone.
        const QStringList expected = {
            "Строка 3: i := 2. Изменено: i = 2",
            "Строка 4: dec(i). Прочитано: i = 2. Изменено: i = 1",
            "Строка 4: UNTIL i = 0. Условие i = 0 ложно: цикл повторяется. Прочитано: i = 1",
            "Строка 4: dec(i). Прочитано: i = 1. Изменено: i = 0",
            "Строка 4: UNTIL i = 0. Условие i = 0 истинно: выход из цикла. Прочитано: i = 0",
            "Строка 5: If (i > 0) or (i < -5) Then. Условие (i > 0) or (i < -5) ложно. "
            "Прочитано: i = 0",
            "Строка 7: for i := 1 to 1 do. Начало цикла по i. Изменено: i = 1",
            "Строка 7: for i := 1 to 1 do. Выход из цикла по i. Изменено: i = 2",
        };
        QCOMPARE(said, expected);
        // A for header counts as a condition as well: 1 when it starts a pass and 0 when it leaves
        // the loop, hence the closing 1, 0. The brackets round the list keep the macro from
        // splitting it at its commas.
        QCOMPARE(answers, (QList<int>{-1, -1, 0, -1, 1, 0, 1, 0}));
    }

    // A real in its cell: four significant digits and its magnitude, whatever its size.
    void shortReals_data() {
        // The rows cover both forms and the edge between them. 1234567 and -0.000025 take an
        // exponent, while 123456.789 keeps its whole part and one decimal. 999999.96 is below a
        // million, but with one decimal it would round to 1000000.0, so it must come out as
        // 1.0E+06. A whole number keeps its .0, which marks it as a real.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1/6") << 1.0 / 6 << "0.1667";
        QTest::newRow("-1/3") << -1.0 / 3 << "-0.3333";
        QTest::newRow("3.25") << 3.25 << "3.25";
        QTest::newRow("whole") << 2.0 << "2.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("thousands") << 1234.5678 << "1234.6";
        QTest::newRow("large") << 123456.789 << "123456.8";
        QTest::newRow("millions") << 1234567.0 << "1.235E+06";
        QTest::newRow("small") << 0.0012346 << "0.001235";
        QTest::newRow("tiny") << -0.000025 << "-2.5E-05";
        QTest::newRow("rounds up to the next power") << 999999.96 << "1.0E+06";
    }
    void shortReals() {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(ShortReal(value), shown);
    }

    // The widest texts the memory's cells are made for: a value written again changes nothing,
    // a record's fields are taken over all the elements, an enumeration's by its longest name,
    // typed constants and initial values count as written.
    void widestTexts() {
        // Each variable tries one rule. In a the longest name is written last and to one element
        // only; r goes back to values it had before; b is given the same value twice; c is
        // assigned blue, yet green is the longer name; k is never assigned and has only its
        // initial value.
        const CompileResult c =
            Compile("type Colour = (red, green, blue);\n"
                    "  P = record name: string; h: real; end;\n"
                    "var a: array[1..3] of P; r: real; b: boolean;\n"
                    "  i: integer; c: Colour = green; k: integer = 7;\n"
                    "begin\n"
                    "  for i := 1 to 3 do begin a[i].name := 'ab'; a[i].h := i / 4 end;\n"
                    "  a[2].name := 'abcd';\n"
                    "  r := 0.5; r := 2.25; r := 0.5; r := 1.75; r := 2.25;\n"
                    "  b := true; b := true; c := blue; i := -12\n"
                    "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        // There is one entry for each variable, in the order they are declared: a, r, b, i, c, k.
        // For r both texts are four characters wide, and 0.5, though written twice, is left out as
        // shorter. For i the -12 comes first, then a one-digit text from the loop.
        const QList<QStringList> expected = {
            {"'abcd'"}, {"2.25", "1.75"}, {"TRUE"}, {"-12", "4"}, {"green"}, {"7", "7"},
        };
        // Only a is made of records, so the other five lists are empty. Its first list is for name
        // and its second for h, which takes 0.25, 0.5 and 0.75 over the three elements; the
        // shorter 0.5 does not appear.
        const QList<QList<QStringList>> fields = {
            {{"'abcd'"}, {"0.25", "0.75"}}, {}, {}, {}, {}, {}};
        QCOMPARE(WidestTexts(c.program, t), expected);
        QCOMPARE(WidestFieldTexts(c.program, t), fields);
        QList<QStringList> both;
        QList<QList<QStringList>> bothFields;
        // This overload fills both lists in one call and must agree with the two separate
        // functions.
        WidestTexts(c.program, t, both, bothFields);
        QCOMPARE(both, expected);
        QCOMPARE(bothFields, fields);
    }

    // The words of a step are made without Qt; what they do to spaces is what QString's
    // simplified() and trimmed() do, Unicode's spaces among them.
    void spacesAsQtTakesThem_data() {
        // The rows mix ASCII blanks with spaces that take two or three bytes in UTF-8, which a
        // byte-by-byte test for blanks would miss. The last row holds a zero-width space and a
        // soft hyphen: neither counts as a space for Qt, so both must stay.
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "";
        QTest::newRow("only spaces") << " \t \n ";
        QTest::newRow("inside") << "  a :=\t\t b ;  ";
        QTest::newRow("line ends") << "x\r\ny\n\vz\f";
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0\u00A0b\u00A0");
        QTest::newRow("wide spaces") << QStringLiteral("\u3000a\u2003b\u202F\u205Fc\u2028");
        QTest::newRow("next line") << QStringLiteral("a\u0085b");
        QTest::newRow("letters") << QStringLiteral("  Исходный   массив:  ");
        QTest::newRow("not spaces") << QStringLiteral("a\u200Bb\u00ADc");
    }
    void spacesAsQtTakesThem() {
        QFETCH(QString, text);
        // Simplified works on UTF-8 bytes and QString on UTF-16 units, so the text is converted on
        // the way in and the result converted back before the two are compared.
        const std::string bytes = text.toStdString();
        QCOMPARE(QString::fromStdString(rowswap::Simplified(bytes)), text.simplified());
        // The sample's line says its statement trimmed, as the listing shows it.
        const std::string said =
            rowswap::SampleSentence(3, bytes + "x", rowswap::LoopTurn::None, 0, {}, {}, bytes);
        const QString printed = text.trimmed();
        // When the printed text is nothing but spaces, the whole screen part is left out, its
        // heading included. The rows "none" and "only spaces" go this way.
        QCOMPARE(QString::fromStdString(said),
                 QStringLiteral("Строка 3: ") + (text + u'x').trimmed() +
                     (printed.isEmpty() ? QString() : QStringLiteral(". Экран: ") + printed));
    }

    void statementsSpreadOverLines() {
        const CompileResult c = Compile("var s: integer;\nbegin\n  s := 1 +\n    2;\n"
                                        "  writeln(s)\nend.\n");
        QVERIFY(c.ok);
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        QCOMPARE(StepAnnouncement(c.program, t, 0), QStringLiteral("Строка 3: s := 1 + 2. "
                                                                   "Изменено: s = 3"));
    }

    // SetLength of a long array writes every new element: the first fifty are said, and how
    // many more; a short one is said whole, its length last.
    void aLongSetLengthSaysHowManyMore() {
        // The first call makes 101 changes: a[0] to a[99] and the length. Fifty are said, up to
        // a[49], which leaves 50 elements and the length, the 51 expected below. The second call
        // adds only a[100] and a[101], since the elements already there are not written again, and
        // three changes are few enough to say in full.
        const CompileResult c = Compile("var a: array of integer;\nbegin\n  SetLength(a, 100);\n"
                                        "  SetLength(a, 102)\nend.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        const QString first = StepAnnouncement(c.program, t, 0);
        QVERIFY2(first.contains(QStringLiteral("a[49] = 0 и ещё 51 значение")), qPrintable(first));
        QVERIFY(!first.contains(QStringLiteral("a[50]")));
        QCOMPARE(StepAnnouncement(c.program, t, 1),
                 QStringLiteral("Строка 4: SetLength(a, 102). Изменено: a[100] = 0, a[101] = 0, "
                                "length(a) = 102"));
    }

    // The call, the routine and its depth, a var parameter, the return with its value.
    void calls() {
        // A function that returns a value and a procedure with var parameters are both called,
        // because their calls and ends are worded differently. Swap gets x = 6 and y = 1 and
        // leaves them exchanged.
        const CompileResult c = Compile("var x, y: integer;\n"
                                        "function Twice(n: integer): integer;\n"
                                        "begin\n"
                                        "  Twice := 2 * n\n"
                                        "end;\n"
                                        "procedure Swap(var a, b: integer);\n"
                                        "var t: integer;\n"
                                        "begin\n"
                                        "  t := a; a := b; b := t\n"
                                        "end;\n"
                                        "begin\n"
                                        "  x := Twice(3); y := 1;\n"
                                        "  Swap(x, y)\n"
                                        "end.\n");
        QVERIFY2(c.ok, c.error.message.c_str());
        FpcRandom random(1);
        const Trace t = Run(c.program, "", random);
        QStringList said;
        for (std::size_t k = 0; k < t.StepCount(); ++k) {
            said << StepAnnouncement(c.program, t, k);
        }
        // The assignment to x has no step of its own after the call: x = 6 is announced on the end
        // of Twice, together with the value returned. Inside Swap the reads and changes go by the
        // arguments' names, x and y, since a and b only link to them, while the local t keeps its
        // own name.
        const QStringList expected = {
            "Строка 12: x := Twice(3). Вызов Twice(n = 3), глубина 1. Изменено: n = 3",
            "Строка 4: Twice := 2 * n. Функция Twice, глубина 1. Прочитано: n = 3. Изменено: "
            "Twice = 6",
            "Строка 5: end. Twice вернула 6. Изменено: x = 6",
            "Строка 12: y := 1. Изменено: y = 1",
            "Строка 13: Swap(x, y). Вызов Swap(a → x, b → y), глубина 1. Изменено: a → x, b → y",
            "Строка 9: t := a. Процедура Swap, глубина 1. Прочитано: x = 6. Изменено: t = 6",
            "Строка 9: a := b. Процедура Swap, глубина 1. Прочитано: y = 1. Изменено: x = 1",
            "Строка 9: b := t. Процедура Swap, глубина 1. Прочитано: t = 6. Изменено: y = 6",
            "Строка 10: end. Процедура Swap закончилась",
        };
        QCOMPARE(said, expected);
    }
};

// These tests need no widgets, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(StepWordsTest)
#include "step_words_test.moc"
