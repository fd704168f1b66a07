// Runs saved inputs through the fuzz target without libFuzzer, so that any compiler can check
// the seeds and the crashes found before: `interpreter_fuzz_replay FOLDER_OR_FILE...`.
// In a folder every file counts except hidden ones, README files and the .in and .out files that
// go with test programs; a .pas file with a .in file beside it gets that input after "\n%%\n",
// as the fuzz target expects.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Counts(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string ext = path.extension().string();
    return !name.starts_with(".") && !name.starts_with("README") && ext != ".in" && ext != ".out";
}

bool Replay(const fs::path& path) {
    std::string bytes;
    if (!ReadAll(path, bytes)) {
        std::fprintf(stderr, "interpreter_fuzz_replay: cannot read %s\n", path.c_str());
        return false;
    }
    fs::path input = path;
    input.replace_extension(".in");
    if (path.extension() == ".pas" && fs::is_regular_file(input)) {
        std::string text;
        if (!ReadAll(input, text)) {
            std::fprintf(stderr, "interpreter_fuzz_replay: cannot read %s\n", input.c_str());
            return false;
        }
        if (!bytes.ends_with('\n')) {
            bytes += '\n';
        }
        bytes += "%%\n" + text;
    }
    // Named first, so that a crash or an abort below says which file it was.
    std::fprintf(stderr, "%s\n", path.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: interpreter_fuzz_replay FOLDER_OR_FILE...\n");
        return 2;
    }
    std::size_t replayed = 0;
    for (int a = 1; a < argc; ++a) {
        const fs::path root = argv[a];
        std::error_code error;
        std::vector<fs::path> files;
        if (fs::is_directory(root, error)) {
            for (const auto& entry : fs::directory_iterator(root, error)) {
                if (entry.is_regular_file() && Counts(entry.path())) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
        } else if (fs::is_regular_file(root, error)) {
            files.push_back(root);
        }
        if (error || (files.empty() && !fs::is_directory(root))) {
            std::fprintf(stderr, "interpreter_fuzz_replay: no such folder or file: %s\n", argv[a]);
            return 2;
        }
        for (const fs::path& f : files) {
            if (!Replay(f)) {
                return 2;
            }
            ++replayed;
        }
    }
    // Nothing at all to replay means the paths are wrong, not that all is well.
    if (replayed == 0) {
        std::fprintf(stderr, "interpreter_fuzz_replay: no inputs found\n");
        return 2;
    }
    std::printf("interpreter_fuzz_replay: %zu inputs, no faults\n", replayed);
    return 0;
}
