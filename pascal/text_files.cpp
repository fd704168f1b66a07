/*
 * Finds the files a Pascal program reads, in memory or in a folder, and tells how each opened file
 * stood after a given step of the run. Read passes the bytes it finds through Decoded, while
 * ReadBytes hands them on as they are. The step queries search lists kept in FileOpening and
 * FileRecords, which must be in step order. After the run FilesWritten turns the changed openings
 * into bytes, one entry a name, and SaveFiles puts these on the disk.
 */
#include "text_files.h"

#include "file_read.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace rowswap::pascal {

namespace {

FileSource::Result Decoded(std::string_view bytes) {
    FileSource::Result r;
    const SourceText decoded = DecodeInput(bytes);
    if (!decoded.ok) {
        r.status = FileSource::Result::Status::Refused;
        r.error = decoded.error;
        // The word is 8 bytes long in UTF-8, two for each of its four letters, so the replace
        // swaps exactly that word.
        if (!r.error.empty() && r.error.rfind("Файл", 0) == 0) {
            r.error.replace(0, 8, "файл"); // the sentence follows «:» in the run's message
        }
        return r;
    }
    r.status = FileSource::Result::Status::Ok;
    r.text = decoded.text;
    return r;
}

// Free Pascal's buffer of a text file: written out each time it fills.
constexpr std::size_t kTextBuffer = 256;

} // namespace

FileSource::Result MemoryFiles::Read(const std::string& name) {
    const auto it = files.find(name);
    // A default Result has the status Missing, which keeps a file that is not there apart from one
    // that was refused.
    if (it == files.end()) {
        return {};
    }
    return Decoded(it->second);
}

FileSource::Result MemoryFiles::ReadBytes(const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) {
        return {};
    }
    Result r;
    r.status = Result::Status::Ok;
    r.text = it->second;
    return r;
}

FileSource::Result FolderFiles::Read(const std::string& name) {
    Result r = Bounded(name);
    // Only bytes that were read are decoded; a missing or refused file passes through with its own
    // status and error.
    return r.status == Result::Status::Ok ? Decoded(r.text) : r;
}

FileSource::Result FolderFiles::ReadBytes(const std::string& name) {
    return Bounded(name);
}

FileSource::Result FolderFiles::Bounded(const std::string& name) const {
    std::error_code ec;
    const std::filesystem::path given = std::filesystem::u8path(name);
    const std::filesystem::path path = given.is_absolute() ? given : folder_ / given;
    // With ec given, exists does not throw: a path that cannot be looked up counts as missing too.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    const FileRead read = ReadBounded(path, kMaxFileBytes, Streams::Refused);
    if (read.status != FileRead::Status::Ok) {
        Result r;
        r.status = Result::Status::Refused;
        r.error = read.error + "."; // the reason is a clause: it follows «:»
        return r;
    }
    Result r;
    r.status = Result::Status::Ok;
    r.text = read.bytes;
    return r;
}

std::size_t FileOpening::EndAfter(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1) || k < openStep) {
        return start;
    }
    // Finds the last entry at or before k: with ends (3, 10) and (7, 25), step 5 gives 10 and step
    // 7 gives 25.
    const auto it =
        std::upper_bound(ends.begin(), ends.end(), static_cast<std::uint32_t>(k),
                         [](std::uint32_t step, const auto& e) { return step < e.first; });
    return it == ends.begin() ? start : std::prev(it)->second;
}

std::string FileOpening::BytesAfter(std::size_t k) const {
    std::string bytes = text;
    // Starts from the bytes at the run's end and undoes the changes from the newest back, since
    // each `before` fits only the bytes as they were right after its own change.
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        if (k != static_cast<std::size_t>(-1) && c->step <= k) {
            break;
        }
        bytes.replace(c->at, std::min<std::size_t>(c->length, bytes.size() - c->at), c->before);
        // Needed when the change made the file longer: 4 bytes written at 6 of an 8-byte file
        // replaced only 2, and the size must go back from 10 to 8.
        bytes.resize(c->sizeBefore);
    }
    return bytes;
}

std::size_t FileRecords::InputAfter(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1)) {
        return 0;
    }
    const auto it =
        std::upper_bound(inputEnds.begin(), inputEnds.end(), static_cast<std::uint32_t>(k),
                         [](std::uint32_t step, const auto& e) { return step < e.first; });
    return it == inputEnds.begin() ? 0 : std::prev(it)->second;
}

std::vector<std::size_t> FileRecords::ShownAfter(std::size_t k) const {
    std::vector<std::size_t> shown;
    if (k == static_cast<std::size_t>(-1)) {
        return shown;
    }
    // A name opened again takes the place of its earlier opening: for a, b, a the result is 2, 1.
    for (std::size_t i = 0; i < openings.size() && openings[i].openStep <= k; ++i) {
        const auto same = std::find_if(shown.begin(), shown.end(), [&](std::size_t j) {
            return openings[j].name == openings[i].name;
        });
        if (same == shown.end()) {
            shown.push_back(i);
        } else {
            *same = i;
        }
    }
    return shown;
}

std::vector<WrittenFile> FilesWritten(const FileRecords& records) {
    std::vector<WrittenFile> files;
    for (const FileOpening& o : records.openings) {
        if (!o.Changed()) {
            continue;
        }
        WrittenFile f;
        f.name = o.name;
        f.closed = o.standard || o.closeStep != kNoStep;
        if (o.layout) { // a typed file's records go to the disk as written
            f.bytes = o.text;
        } else {
            std::size_t length = o.text.size();
            if (!f.closed) { // what came before an append is on the disk already
                // Only whole buffers count: with start 100 and 700 letters in all, 600 were
                // written, two buffers of 256 are full, and the first 612 letters are kept.
                length = o.start + (length - o.start) / kTextBuffer * kTextBuffer;
            }
            AppendLetters(f.bytes, std::string_view(o.text).substr(0, length));
        }
        // The last changed opening of a name wins whole. That loses nothing for an append, whose
        // text begins with what the file held before.
        const auto same = std::find_if(files.begin(), files.end(),
                                       [&](const WrittenFile& w) { return w.name == f.name; });
        if (same == files.end()) {
            files.push_back(std::move(f));
        } else {
            *same = std::move(f);
        }
    }
    return files;
}

std::string SaveFiles(const std::vector<WrittenFile>& files, const std::filesystem::path& folder) {
    for (const WrittenFile& f : files) {
        const std::filesystem::path given = std::filesystem::u8path(f.name);
        const std::filesystem::path path = given.is_absolute() ? given : folder / given;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
            out.close();
        }
        // Looked at after close, because a full disk may show only when the buffered bytes are
        // flushed. The first failure ends the loop, and the files before it stay written.
        if (!out) {
            return "Файл «" + f.name + "» не записан: не удалось создать его или записать (нет " +
                   "папки, прав на запись или места на диске).";
        }
    }
    return {};
}

std::size_t LineAt(const std::string& text, std::size_t pos) {
    pos = std::min(pos, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + pos, '\n'));
}

} // namespace rowswap::pascal
