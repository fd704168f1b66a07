#include "console.h"

#include "file_read.h"
#include "program.h"
#include "source.h"
#include "trace.h"
#include "trace_json.h"
#include "trace_table.h"

#include <chrono>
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
    return static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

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
        return kConsoleProgramError;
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
        return kConsoleProgramError;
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
    const Trace trace = Run(compiled.program, input, random);
    if (request.mode == ConsoleRequest::Mode::Run) {
        out << PrintedOutput(compiled.program, trace);
    } else if (request.mode == ConsoleRequest::Mode::Table) {
        const TraceTable table(compiled.program, trace);
        const std::uint64_t bytes = TableBytes(compiled.program, trace, table, {});
        if (bytes > kLargeTableBytes) {
            err << "rowswap: "
                << TableTooLargeMessage(bytes, trace.StepCount(), table.ColumnCount()) << "\n";
            return kConsoleProgramError;
        }
        WriteTable(out, compiled.program, trace, table, {});
    } else {
        for (std::size_t k = 0; k < trace.StepCount(); ++k) {
            out << StepJson(compiled.program, trace, k) << "\n";
        }
    }
    out.flush();
    if (trace.outcome != Outcome::Finished) {
        err << Shown(request.file) << ":" << trace.error.line << ":" << trace.error.column
            << ": ошибка выполнения: " << trace.error.message << "\n";
        return kConsoleProgramError;
    }
    return 0;
}

} // namespace rowswap::pascal
