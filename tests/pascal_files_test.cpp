// Where a program's files come from and what is left of them: a folder's files read as input
// data is (never waiting on a pipe, bounded, either encoding), and the bytes a written file keeps
// on the disk as Free Pascal leaves them.
#include "program.h"
#include "text_files.h"
#include "trace.h"
#include "typed_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace rowswap::pascal;

namespace {

class Folder : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("rowswap_files_" + std::to_string(std::random_device{}()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

using Status = FileSource::Result::Status;

} // namespace

TEST_F(Folder, ReadsAFileAsInputDataAndRefusesWhatIsNotOne) {
    Put("cp1251.txt", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n5\r\n"); // «Привет», CRLF
    Put("big.txt", std::string(kMaxFileBytes + 1, 'x'));
    Put("nul.txt", std::string("1\0 2", 4));
    fs::create_directories(dir / "sub");
    FolderFiles files(dir);

    const auto text = files.Read("cp1251.txt");
    EXPECT_EQ(text.status, Status::Ok);
    EXPECT_EQ(text.text, "Привет\n5\n");
    EXPECT_EQ(files.Read("none.txt").status, Status::Missing);
    EXPECT_EQ(files.Read((dir / "cp1251.txt").string()).status, Status::Ok) << "an absolute name";
    for (const char* name : {"big.txt", "nul.txt", "sub"}) {
        const auto r = files.Read(name);
        EXPECT_EQ(r.status, Status::Refused) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
    EXPECT_NE(files.Read("big.txt").error.find("можно не больше 1 МиБ"), std::string::npos);
#ifndef _WIN32
    // A pipe is refused at once: a run never waits for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(files.Read("pipe.txt").status, Status::Refused);
#endif
}

// A typed file's bytes come as they are (the decoding of text would turn \r\n, a NUL byte and
// Windows-1251 letters into something else), bounded and refused as a text file's are.
TEST_F(Folder, ReadsATypedFilesBytesAsTheyAre) {
    const std::string bytes("\xcf\r\n\0\xff", 5);
    Put("data.dat", bytes);
    Put("big.dat", std::string(kMaxFileBytes + 1, 'x'));
    fs::create_directories(dir / "sub");
    FolderFiles files(dir);
    const auto r = files.ReadBytes("data.dat");
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.text, bytes);
    EXPECT_EQ(files.ReadBytes("none.dat").status, Status::Missing);
    EXPECT_EQ(files.ReadBytes("big.dat").status, Status::Refused);
    EXPECT_EQ(files.ReadBytes("sub").status, Status::Refused);
    MemoryFiles memory;
    memory.files["data.dat"] = bytes;
    EXPECT_EQ(memory.ReadBytes("data.dat").text, bytes);
    EXPECT_EQ(memory.ReadBytes("none.dat").status, Status::Missing);
}

// Free Pascal writes a typed file's records as they come, with no buffer: a file left open
// holds all of them; its bytes are not letters to turn into UTF-8.
TEST(FilesWritten, KeepATypedFileWhole) {
    FileRecords records;
    FileOpening open;
    open.name = "n.dat";
    open.mode = FileOpening::Mode::Write;
    open.layout = std::make_shared<FileLayout>();
    open.text = std::string(300, '\xcf');
    records.openings.push_back(open);
    const std::vector<WrittenFile> files = FilesWritten(records);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, open.text);
}

TEST(FilesWritten, KeepWhatFreePascalWroteOut) {
    FileRecords records;
    FileOpening closed;
    closed.name = "a.txt";
    closed.mode = FileOpening::Mode::Write;
    closed.text = std::string(300, 'a');
    closed.closeStep = 5;
    FileOpening open = closed; // never closed: only its full buffers of 256 bytes
    open.name = "b.txt";
    open.closeStep = kNoStep;
    FileOpening appended = open; // appended to and not closed: what it held stays whole
    appended.name = "c.txt";
    appended.mode = FileOpening::Mode::Append;
    appended.text = std::string(10, 'c') + std::string(300, 'd');
    appended.start = 10;
    FileOpening output = open; // output given a name: closed at the end by itself
    output.name = "out.txt";
    output.standard = true;
    FileOpening rewritten = closed; // the same name again: the last one counts
    rewritten.text = "\xe0";        // one letter, «а», in UTF-8 on the disk
    for (const FileOpening& o : {closed, open, appended, output, rewritten}) {
        records.openings.push_back(o);
    }
    const std::vector<WrittenFile> files = FilesWritten(records);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "a.txt");
    EXPECT_EQ(files[0].bytes, "а");
    EXPECT_EQ(files[1].bytes, std::string(256, 'a'));
    EXPECT_EQ(files[2].bytes, std::string(10, 'c') + std::string(256, 'd'));
    EXPECT_EQ(files[3].bytes, std::string(300, 'a'));
}

TEST(FileRecords, ShowEachNameAsItWasAtAnyStep) {
    FileRecords records;
    FileOpening first;
    first.name = "in.txt";
    first.openStep = 2;
    first.text = "1 2\n";
    first.ends = {{3, 1}, {5, 3}};
    FileOpening again = first; // reset again at step 7
    again.openStep = 7;
    again.ends = {{8, 4}};
    FileOpening out;
    out.name = "out.txt";
    out.mode = FileOpening::Mode::Write;
    out.openStep = 4;
    records.openings = {first, out, again};
    EXPECT_TRUE(records.ShownAfter(static_cast<std::size_t>(-1)).empty());
    EXPECT_TRUE(records.ShownAfter(1).empty());
    EXPECT_EQ(records.ShownAfter(3), std::vector<std::size_t>{0});
    EXPECT_EQ(records.ShownAfter(6), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(records.ShownAfter(7), (std::vector<std::size_t>{2, 1}));
    const std::pair<std::size_t, std::size_t> places[] = {{2, 0}, {3, 1}, {4, 1}, {5, 3}, {9, 3}};
    for (const auto& [step, place] : places) {
        EXPECT_EQ(first.EndAfter(step), place) << "after step " << step;
    }
    EXPECT_EQ(again.EndAfter(7), 0u);
    EXPECT_EQ(again.EndAfter(8), 4u);
    EXPECT_EQ(LineAt(first.text, 3), 1u);
    EXPECT_EQ(LineAt(first.text, 4), 2u);
}

// A run that asks for its input when it runs out waits at the console's input, never at a file
// that has ended: nobody types into a file.
TEST(RunAsking, AFileThatEndsNeverWaitsForTyping) {
    const CompileResult c = Compile("var f: text; x, y: integer;\n"
                                    "begin\n"
                                    "  assign(f, 'one.txt'); reset(f);\n"
                                    "  read(f, x);\n"
                                    "  read(y);\n"
                                    "  read(f, x);\n"
                                    "end.\n");
    ASSERT_TRUE(c.ok) << c.error.message;
    MemoryFiles files;
    files.files["one.txt"] = "5";
    FpcRandom random(1);
    EXPECT_EQ(RunAsking(c.program, "", random, files).outcome, Outcome::WaitingInput);
    FpcRandom again(1);
    const Trace t = RunAsking(c.program, "7\n", again, files);
    EXPECT_EQ(t.outcome, Outcome::RuntimeError);
    EXPECT_EQ(t.error.line, 6);
    EXPECT_NE(t.error.message.find("Файл «one.txt» закончился"), std::string::npos)
        << t.error.message;
}

// Typed files: the bytes of each file of T as Free Pascal writes them, from
// tests/pascal/typed_files/write_all.pas (fpc -Mobjfpc -Cr -Co; xxd -p of each file).
namespace typed {

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

FileValue Int(std::int64_t n) {
    return FileValue{n, 0, ""};
}
FileValue Real(double r) {
    return FileValue{0, r, ""};
}
FileValue Str(std::string s) {
    return FileValue{0, 0, std::move(s)};
}

FileLayout Scalar(FileScalar kind, int maxLength = 0, std::vector<std::string> names = {}) {
    FileLayout layout;
    layout.Add(kind, maxLength, std::move(names));
    return layout;
}

// TRec = record b: boolean; n: integer; c: char; r: real; w: word; s: string[3]; e: TColor;
// q: int64; sh: shortint end: 56 bytes, each field at its natural alignment.
FileLayout Rec() {
    FileLayout layout;
    layout.SetRecord(true);
    layout.Add(FileScalar::Boolean);
    layout.Add(FileScalar::Int32);
    layout.Add(FileScalar::Char);
    layout.Add(FileScalar::Real);
    layout.Add(FileScalar::UInt16);
    layout.Add(FileScalar::ShortStr, 3);
    layout.Add(FileScalar::Enum, 0, {"red", "green", "blue"});
    layout.Add(FileScalar::Int64);
    layout.Add(FileScalar::Int8);
    return layout;
}

struct Case {
    const char* file;
    FileLayout layout;
    std::vector<std::vector<FileValue>> records;
    const char* fpcBytes;
    std::vector<std::string> lines; // the pane's list, the second record current
};

TEST(TypedFiles, RecordsAreWrittenAndReadAsFreePascalLaysThemOut) {
    FileLayout pair;
    pair.SetRecord(true);
    pair.Add(FileScalar::UInt16);
    pair.Add(FileScalar::UInt32);
    pair.Add(FileScalar::Int16);
    const std::vector<std::string> colors{"red", "green", "blue"};
    const std::vector<Case> cases = {
        {"integer.dat",
         Scalar(FileScalar::Int32),
         {{Int(5)}, {Int(-7)}, {Int(2147483647)}},
         "05000000f9ffffffffffff7f",
         {"  запись 0: 5", "▶ запись 1: -7", "  запись 2: 2147483647"}},
        {"real.dat",
         Scalar(FileScalar::Real),
         {{Real(1.5)}, {Real(-0.1)}},
         "000000000000f83f9a9999999999b9bf",
         {"  запись 0: 1.5000000000000000E+000", "▶ запись 1: -1.0000000000000001E-001"}},
        {"char.dat",
         Scalar(FileScalar::Char),
         {{Int('A')}, {Int(10)}, {Int('\'')}},
         "410a27",
         {"  запись 0: 'A'", "▶ запись 1: #10", "  запись 2: ''''"}},
        {"boolean.dat",
         Scalar(FileScalar::Boolean),
         {{Int(1)}, {Int(0)}},
         "0100",
         {"  запись 0: TRUE", "▶ запись 1: FALSE"}},
        {"enum.dat",
         Scalar(FileScalar::Enum, 0, colors),
         {{Int(2)}, {Int(0)}},
         "0200000000000000",
         {"  запись 0: blue", "▶ запись 1: red"}},
        // Past a string's length Free Pascal leaves what its stack held (99 99 99 here); the
        // interpreter writes zeros there.
        {"string.dat",
         Scalar(FileScalar::ShortStr, 5),
         {{Str("ab")}, {Str("hello")}},
         "0261620000000568656c6c6f",
         {"  запись 0: 'ab'", "▶ запись 1: 'hello'"}},
        {"qword.dat",
         Scalar(FileScalar::UInt64),
         {{Int(-1)}},
         "ffffffffffffffff",
         {"  запись 0: 18446744073709551615", "▶ конец файла"}},
        {"record.dat",
         Rec(),
         {{Int(1), Int(-2), Int('A'), Real(1.5), Int(65535), Str("xy"), Int(2), Int(5), Int(-1)}},
         "01000000feffffff4100000000000000000000000000f83fffff02787900000002000000000000000500000"
         "000000000ff00000000000000",
         {"  запись 0: (TRUE, -2, 'A', 1.5000000000000000E+000, 65535, 'xy', blue, 5, -1)",
          "▶ конец файла"}},
        {"pair.dat",
         pair,
         {{Int(1), Int(4000000000), Int(-3)}},
         "0100000000286beefdff0000",
         {"  запись 0: (1, 4000000000, -3)", "▶ конец файла"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes;
        for (const auto& r : c.records) {
            bytes += c.layout.Encode(r);
        }
        EXPECT_EQ(Hex(bytes), c.fpcBytes);
        EXPECT_EQ(bytes.size() % c.layout.Size(), 0u);
        for (std::size_t k = 0; k < c.records.size(); ++k) {
            const auto read = c.layout.Decode(
                std::string_view(bytes).substr(k * c.layout.Size(), c.layout.Size()));
            ASSERT_EQ(read.size(), c.records[k].size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i].integer, c.records[k][i].integer) << k << " " << i;
                EXPECT_EQ(read[i].real, c.records[k][i].real) << k << " " << i;
                EXPECT_EQ(read[i].text, c.records[k][i].text) << k << " " << i;
            }
        }
        EXPECT_EQ(RecordLines(c.layout, bytes, 1), c.lines);
    }
}

// Sizes Free Pascal gives (sizeof) to records of mixed fields: rounded to the widest field.
TEST(TypedFiles, RecordSizesAreFreePascals) {
    const auto size = [](std::vector<std::pair<FileScalar, int>> fields) {
        FileLayout layout;
        for (const auto& [kind, n] : fields) {
            layout.Add(kind, n);
        }
        return layout.Size();
    };
    EXPECT_EQ(size({{FileScalar::UInt8, 0}, {FileScalar::UInt16, 0}}), 4u);
    EXPECT_EQ(size({{FileScalar::Char, 0}, {FileScalar::Boolean, 0}}), 2u);
    EXPECT_EQ(size({{FileScalar::UInt8, 0}, {FileScalar::Int64, 0}}), 16u);
    EXPECT_EQ(size({{FileScalar::ShortStr, 5}, {FileScalar::Int32, 0}}), 12u);
    EXPECT_EQ(size({{FileScalar::Enum, 0}, {FileScalar::UInt8, 0}}), 8u);
    EXPECT_EQ(size({{FileScalar::UInt16, 0}, {FileScalar::UInt32, 0}, {FileScalar::Int16, 0}}),
              12u);
    EXPECT_EQ(Rec().Size(), 56u);
}

// A file the program did not write whole records into (or one from elsewhere): the list says
// what is left over, and a short record reads as zeros rather than past the bytes.
TEST(TypedFiles, BytesPastTheLastRecordAreSaid) {
    const FileLayout layout = Scalar(FileScalar::Int32);
    EXPECT_EQ(RecordLines(layout, std::string("\x01\0\0\0\x02\0", 6), 0),
              (std::vector<std::string>{"▶ запись 0: 1", "  ещё байтов: 2, меньше записи"}));
    EXPECT_EQ(layout.Decode(std::string("\x01", 1))[0].integer, 0);
    EXPECT_EQ(RecordLines(layout, "", 0), std::vector<std::string>{"▶ конец файла"});
    EXPECT_EQ(RecordLines(layout, "", 3),
              std::vector<std::string>{"▶ запись 3, за концом файла"}); // seek past the end
    // A long file: the records around the current one, the rest said.
    const std::string many(4 * 3000, '\0');
    const auto lines = RecordLines(layout, many, 2000);
    ASSERT_EQ(lines.size(), kShownRecords + 2);
    EXPECT_EQ(lines.front(), "  … записи 0–1499 не показаны");
    EXPECT_EQ(lines[501], "▶ запись 2000: 0");
    EXPECT_EQ(lines.back(), "  … записи 2500–2999 не показаны");
}

} // namespace typed
