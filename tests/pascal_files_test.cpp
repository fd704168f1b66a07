// Where a program's files come from and what is left of them: a folder's files read as input
// data is (never waiting on a pipe, bounded, either encoding), and the bytes a written file keeps
// on the disk as Free Pascal leaves them.
#include "program.h"
#include "text_files.h"
#include "trace.h"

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
