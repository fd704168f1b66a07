/*
 * Assembles the source text of a Pascal program from a fixed head, a body and a fixed tail, and
 * can save it as a file. The body is made by going round a table of small blocks until no block
 * fits in the lines left, then topping up with single statements. The blocks share the Pascal
 * variables declared in the head, so their order matters: marks are filled before they are
 * totalled, and totals and averages exist before the ranking and searches read them.
 */
#pragma once

// A teacher's program as large as the window benchmarks need: 300 lines of a marks journal
// (a 2-D array of marks, totals, averages, a ranking by bubble sort, searches, digit sums,
// output) whose main loop goes round far more often than 100,000 steps allow, so that every
// run of it meets the step limit. No random numbers and no input: every run takes the same
// steps.

#include <QDir>
#include <QFile>
#include <QString>
#include <iterator>
#include <string>
#include <vector>

// Counts the head and tail too, which take 23 lines; at or below that number the body stays empty
// and the text is just those 23 lines.
inline constexpr int kLongProgramLines = 300;

inline std::string LongProgram() {
    using Lines = std::vector<std::string>;
    // The last two lines open the pass loop that the tail's first line closes, so whatever goes
    // between them runs once per pass.
    const Lines head = {
        "{ Задание: по журналу оценок за несколько недель найти лучших и отстающих учеников,",
        "  средний балл класса и его разброс, упорядочить учеников по сумме баллов. }",
        "program Journal;",
        "const",
        "  N = 12;        { учеников }",
        "  W = 6;         { недель }",
        "  PASSES = 200;  { сколько раз пересчитать журнал }",
        "var",
        "  marks: array[1..N, 1..W] of integer;",
        "  total, rank: array[1..N] of integer;",
        "  avg: array[1..N] of real;",
        "  i, j, k, t, s, best, worst, pass, count, d, x: integer;",
        "  mean, dev: real;",
        "  sorted, found: boolean;",
        "begin",
        "  count := 0;",
        "  t := 0;",
        "  writeln('Журнал: ', N, ' учеников, ', W, ' недель');",
        "  for pass := 1 to PASSES do",
        "  begin",
    };
    const Lines tail = {
        "  end;",
        "  writeln('Готово: ', count, ' ', t);",
        "end.",
    };
    // The blocks of the main loop, each a small task of its own; `c` makes each copy differ.
    using Block = Lines (*)(const std::string& c);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of this table.
    const Block blocks[] = {
        [](const std::string& c) -> Lines {
            // The mod 4 + 2 keeps marks within 2 to 5. With c = 3 and i, j and pass all 1, the sum
            // is 11, 11 mod 4 is 3, and the mark is 5.
            return {"    { " + c + ": оценки за неделю }", "    for i := 1 to N do",
                    "      for j := 1 to W do",
                    "        marks[i, j] := (i * " + c + " + j * 7 + pass) mod 4 + 2;"};
        },
        [](const std::string&) -> Lines {
            return {"    for i := 1 to N do",
                    "    begin",
                    "      s := 0;",
                    "      for j := 1 to W do",
                    "        s := s + marks[i, j];",
                    "      total[i] := s;",
                    "      avg[i] := s / W;",
                    "    end;"};
        },
        [](const std::string&) -> Lines {
            // Pupil 1 is the starting candidate for both, so the loop begins at 2; the strict
            // comparisons keep the earlier pupil on a tie.
            return {"    best := 1;",
                    "    worst := 1;",
                    "    for i := 2 to N do",
                    "    begin",
                    "      if total[i] > total[best] then",
                    "        best := i;",
                    "      if total[i] < total[worst] then",
                    "        worst := i;",
                    "    end;",
                    "    writeln('Лучший: ', best:3, ', отстающий: ', worst:3);"};
        },
        [](const std::string&) -> Lines {
            return {"    mean := 0;",
                    "    for i := 1 to N do",
                    "      mean := mean + avg[i];",
                    "    mean := mean / N;",
                    "    dev := 0;",
                    "    for i := 1 to N do",
                    "      dev := dev + sqr(avg[i] - mean);",
                    "    dev := sqrt(dev / N);",
                    "    writeln('Средний балл ', mean:0:2, ' +- ', dev:0:2);"};
        },
        [](const std::string&) -> Lines {
            // Sorts pupil numbers by falling total and leaves total itself in place. The strict
            // comparison never swaps equal totals, so a pass without swaps is reached and ends the
            // loop.
            return {"    for i := 1 to N do",
                    "      rank[i] := i;",
                    "    sorted := false;",
                    "    k := N - 1;",
                    "    while not sorted do",
                    "    begin",
                    "      sorted := true;",
                    "      for i := 1 to k do",
                    "        if total[rank[i]] < total[rank[i + 1]] then",
                    "        begin",
                    "          t := rank[i];",
                    "          rank[i] := rank[i + 1];",
                    "          rank[i + 1] := t;",
                    "          sorted := false;",
                    "        end;",
                    "      dec(k);",
                    "    end;"};
        },
        [](const std::string& c) -> Lines {
            // The repeat adds up the decimal digits of x. In the first copy c is 8, so a count of
            // 18 in pass 1 gives x = 145 and d = 10.
            return {"    count := 0;",
                    "    for i := 1 to N do",
                    "      for j := 1 to W do",
                    "        if marks[i, j] = 5 then",
                    "          inc(count);",
                    "    x := count * " + c + " + pass;",
                    "    d := 0;",
                    "    repeat",
                    "      d := d + x mod 10;",
                    "      x := x div 10;",
                    "    until x = 0;",
                    "    writeln('Пятёрок: ', count, ', сумма цифр: ', d);"};
        },
        [](const std::string&) -> Lines {
            // k is raised before avg[k] is read, so the search covers 1 to N and stays inside the
            // array.
            return {"    k := 0;",
                    "    found := false;",
                    "    while (k < N) and not found do",
                    "    begin",
                    "      inc(k);",
                    "      found := avg[k] >= 4.5;",
                    "    end;",
                    "    if found then",
                    "      writeln('Первый отличник: ', k)",
                    "    else",
                    "      writeln('Отличников нет');"};
        },
        [](const std::string&) -> Lines {
            // Rotates a pupil's marks one week to the left; t holds the first mark, which the
            // inner loop overwrites.
            return {"    for i := 1 to N do",
                    "    begin",
                    "      t := marks[i, 1];",
                    "      for j := 1 to W - 1 do",
                    "        marks[i, j] := marks[i, j + 1];",
                    "      marks[i, W] := t;",
                    "    end;"};
        },
    };
    constexpr int kBlocks = static_cast<int>(std::size(blocks));

    Lines body;
    // 300 less 20 head and 3 tail lines leaves 277.
    const int room = kLongProgramLines - static_cast<int>(head.size() + tail.size());
    // Whole blocks while any still fits, then single lines to make up the count.
    for (int n = 0, misses = 0; misses < kBlocks; ++n) {
        const Lines more = blocks[n % kBlocks](std::to_string(n + 3));
        // An exact fit is accepted. Three rounds of 78 lines give 234, four more blocks 265; the
        // 17-line sort is refused, and the 12-line block then lands on 277.
        if (static_cast<int>(body.size() + more.size()) > room) {
            ++misses;
            continue;
        }
        // Only a full round of refusals in a row may end the loop, since a shorter block can still
        // fit after a longer one fails.
        misses = 0;
        body.insert(body.end(), more.begin(), more.end());
    }
    while (static_cast<int>(body.size()) < room) {
        // The remainder plus 1 stays within 1 to 12, the bounds of total, so the 12 here must
        // follow N in the head.
        body.push_back("    t := (t + total[" + std::to_string(body.size() % 12 + 1) +
                       "]) mod 1000;");
    }

    std::string text;
    // The cast gives all three pointers one type, which the braced list needs because body is not
    // const.
    for (const Lines* part : {&head, static_cast<const Lines*>(&body), &tail}) {
        for (const std::string& line : *part) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

// Writes the program into `folder` and returns its path, or an empty string.
inline QString WriteLongProgram(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("journal.pas"));
    QFile f(path);
    const std::string text = LongProgram();
    // Without the Text flag line ends are written as they are. A short write counts as failure,
    // just like a file that can't be opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        return {};
    }
    return path;
}
