#include "console.h"

#include "file_read.h"
#include "program.h"
#include "source.h"
#include "text_files.h"
#include "trace.h"
#include "trace_json.h"
#include "trace_table.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace rowswap::pascal {

namespace {

// A file's name in a message: an empty one is named as such.
std::string Shown(const std::string& path) {
    return path.empty() ? std::string("«»") : path;
}

std::uint32_t ClockSeed() {
    // The cast keeps the low 32 bits of the tick count, the part that changes fastest between
    // runs.
    return static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// What a failed write to standard output says, from the errno it left.
std::string WriteFailure(int code) {
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "нет места на диске";
    case EROFS:
        return "папка только для чтения";
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    default:
        return "не удалось записать (ошибка системы " + std::to_string(code) + ")";
    }
}

void ReportWriteFailure(std::ostream& err, int code) {
    err << "rowswap: вывод не записан: " << WriteFailure(code) << "\n";
}

// Writes through `write` (into out) and says whether out took it; errno is kept on a failure,
// before anything else can change it.
template <typename F> bool Written(std::ostream& out, int& code, F&& write) {
    errno = 0;
    write();
    if (out) {
        return true;
    }
    code = errno;
    return false;
}

} // namespace

int FinishOutput(int status, std::ostream& err) {
    if (!std::cout) {
        return status; // RunConsole has said why already
    }
    errno = 0;
    std::cout.flush();
    const bool flushed = static_cast<bool>(std::cout) && std::fflush(stdout) == 0;
    int code = errno;
    // A file on a full disk or over a quota may fail only when it is closed.
    if (flushed) {
        errno = 0;
        if (std::fclose(stdout) == 0) {
            return status;
        }
        code = errno;
    }
    ReportWriteFailure(err, code);
    return status == 0 ? kConsoleBadFile : status;
}

int RunConsole(const ConsoleRequest& request, std::ostream& out, std::ostream& err) {
    // A program or its data may come from a pipe (a shell's <(...)): read up to the limit.
    const FileRead program = ReadBounded(request.file, kMaxSourceBytes, Streams::Read);
    if (program.status == FileRead::Status::Failed) {
        err << "rowswap: " << Shown(request.file) << ": " << program.error << "\n";
        return kConsoleBadFile;
    }
    if (program.status == FileRead::Status::TooLarge) {
        // Said as DecodeSource says it; a pipe's or a device's size is not known.
        const bool known = program.size > kMaxSourceBytes + 1;
        err << Shown(request.file)
            << ": ошибка: " << TooLargeSentence(known ? program.size : 0, kMaxSourceBytes) << "\n";
        return kConsoleBadFile;
    }
    std::string input;
    if (!request.input.empty()) {
        const FileRead data = ReadBounded(request.input, kMaxInputBytes, Streams::Read);
        SourceText decoded;
        if (data.status == FileRead::Status::Ok) {
            decoded = DecodeInput(data.bytes);
        }
        if (data.status != FileRead::Status::Ok || !decoded.ok) {
            err << "rowswap: " << Shown(request.input) << ": "
                << (data.status != FileRead::Status::Ok ? data.error : decoded.error) << "\n";
            return kConsoleBadFile;
        }
        input = std::move(decoded.text);
    }
    const SourceText source = DecodeSource(program.bytes);
    if (!source.ok) {
        err << Shown(request.file) << ": ошибка: " << source.error << "\n";
        return kConsoleBadFile;
    }
    CompileResult compiled = Compile(source.text);
    if (!compiled.ok) {
        err << Shown(request.file) << ":" << compiled.error.line << ":" << compiled.error.column
            << ": ошибка: " << compiled.error.message << "\n";
        return kConsoleProgramError;
    }
    if (request.mode == ConsoleRequest::Mode::Check) {
        return 0;
    }
    FpcRandom random(request.seed ? *request.seed : ClockSeed());
    // As a compiled program: the files it names are in the current folder.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    FolderFiles files(here);
    const Trace trace = Run(compiled.program, input, random, files);
    if (request.mode == ConsoleRequest::Mode::Run && trace.files) {
        const std::string failure = SaveFiles(FilesWritten(*trace.files), here);
        if (!failure.empty()) {
            err << "rowswap: " << failure << "\n";
            return kConsoleBadFile;
        }
    }
    // Every write is checked: a full disk or /dev/full is said, never a cut file and status 0.
    int code = 0;
    bool written = true;
    if (request.mode == ConsoleRequest::Mode::Run) {
        written = Written(out, code, [&] { out << PrintedOutput(compiled.program, trace); });
    } else if (request.mode == ConsoleRequest::Mode::Table) {
        const TraceTable table(compiled.program, trace);
        const std::uint64_t bytes = TableBytes(compiled.program, trace, table, {});
        if (bytes > kLargeTableBytes) { // refused before its first byte, as output not written
            err << "rowswap: "
                << TableTooLargeMessage(bytes, trace.StepCount(), table.ColumnCount()) << "\n";
            return kConsoleBadFile;
        }
        written = Written(out, code, [&] { WriteTable(out, compiled.program, trace, table, {}); });
    } else {
        written = WriteStepsJson(compiled.program, trace, [&](std::string_view chunk) {
            return Written(out, code, [&] {
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            });
        });
    }
    written = written && Written(out, code, [&] { out.flush(); });
    if (!written) {
        ReportWriteFailure(err, code);
    }
    if (trace.outcome != Outcome::Finished) {
        err << Shown(request.file) << ":" << trace.error.line << ":" << trace.error.column
            << ": ошибка выполнения: " << trace.error.message << "\n";
        return written ? kConsoleProgramError : kConsoleBadFile;
    }
    return written ? trace.exitCode : kConsoleBadFile;
}

} // namespace rowswap::pascal
