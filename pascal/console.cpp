#include "console.h"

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

constexpr std::size_t kMaxInputBytes = 1 << 20;

bool ReadFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "это папка, а не файл";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "не удаётся открыть файл";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        why = "не удаётся прочитать файл";
        return false;
    }
    bytes = all.str();
    if (bytes.size() > limit) {
        why = "файл слишком большой";
        return false;
    }
    return true;
}

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

int RunConsole(const ConsoleRequest& request, std::ostream& out, std::ostream& err) {
    std::string bytes, why;
    // The source limit is checked by DecodeSource with its own message; read a little more.
    if (!ReadFile(request.file, kMaxSourceBytes * 16, bytes, why)) {
        err << "rowswap: " << request.file << ": " << why << "\n";
        return kConsoleBadFile;
    }
    std::string input;
    if (!request.input.empty() && !ReadFile(request.input, kMaxInputBytes, input, why)) {
        err << "rowswap: " << request.input << ": " << why << "\n";
        return kConsoleBadFile;
    }
    const SourceText source = DecodeSource(bytes);
    if (!source.ok) {
        err << request.file << ": ошибка: " << source.error << "\n";
        return kConsoleProgramError;
    }
    CompileResult compiled = Compile(source.text);
    if (!compiled.ok) {
        err << request.file << ":" << compiled.error.line << ":" << compiled.error.column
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
        WriteTable(out, compiled.program, trace, TraceTable(compiled.program, trace), {});
    } else {
        for (std::size_t k = 0; k < trace.StepCount(); ++k) {
            out << StepJson(compiled.program, trace, k) << "\n";
        }
    }
    out.flush();
    if (trace.outcome != Outcome::Finished) {
        err << request.file << ":" << trace.error.line << ":" << trace.error.column
            << ": ошибка выполнения: " << trace.error.message << "\n";
        return kConsoleProgramError;
    }
    return 0;
}

} // namespace rowswap::pascal
