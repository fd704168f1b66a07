#include "file_read.h"

#include "source.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rowswap::pascal {

namespace {

// The status keeps its default, Failed, so only the reason has to be set.
FileRead Failure(std::string why) {
    FileRead r;
    r.error = std::move(why);
    return r;
}

// A caller that only knows the limit was passed gives limit + 1 as the size, and the message then
// leaves the size out.
FileRead TooLarge(std::uint64_t size, std::size_t limit) {
    FileRead r;
    r.status = FileRead::Status::TooLarge;
    r.size = size;
    // A pipe or a device has no size: only that it went on past the limit is known.
    r.error = "файл слишком большой: " + (size > limit + 1 ? SizeInRussian(size) + ", " : "") +
              "можно не больше " + SizeInRussian(limit);
    return r;
}

#ifndef _WIN32
// The system's reasons, said in Russian: the message around them is Russian too.
std::string Reason(int error) {
    switch (error) {
    case ENOENT:
        return "файл не найден";
    case EACCES:
    case EPERM:
        return "нет прав на чтение файла";
    case ELOOP:
        return "символическая ссылка указывает сама на себя или по кругу";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case ENOTDIR:
        return "одна из папок на пути к файлу — не папка";
    case EISDIR:
        return "это папка, а не файл";
    case EIO:
        return "ошибка чтения с диска";
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return "системе не хватает ресурсов, чтобы открыть файл";
    case ENXIO:
    case ENODEV:
        return "устройство недоступно";
    default:
        return "файл не читается (системная ошибка " + std::to_string(error) + ")";
    }
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "это папка, а не файл";
    }
    if (S_ISFIFO(mode)) {
        return "это канал (FIFO), а не обычный файл";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "это устройство, а не обычный файл";
    }
    if (S_ISSOCK(mode)) {
        return "это сокет, а не обычный файл";
    }
    return "это не обычный файл";
}

// Closes the file on every return path; -1 means nothing was opened. A result such as
// Failure(Reason(errno)) is built before the destructor runs, so close cannot disturb the errno
// being reported.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};
#endif

} // namespace

FileRead ReadBounded(const std::filesystem::path& path, std::size_t limit, Streams streams) {
    if (path.empty()) {
        return Failure("не указано имя файла");
    }
#ifndef _WIN32
    Descriptor d;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, which may never come.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    if (streams == Streams::Refused) {
        flags |= O_NONBLOCK;
    }
    do {
        d.fd = ::open(path.c_str(), flags);
    } while (d.fd < 0 && errno == EINTR);
    if (d.fd < 0) {
        return Failure(Reason(errno));
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) {
        return Failure(Reason(errno));
    }
    const bool regular = S_ISREG(st.st_mode);
    if (S_ISDIR(st.st_mode) || (!regular && streams == Streams::Refused)) {
        return Failure(KindOf(st.st_mode));
    }
    if (regular && static_cast<std::uint64_t>(st.st_size) > limit) {
        return TooLarge(static_cast<std::uint64_t>(st.st_size), limit);
    }
    if (streams == Streams::Refused) {
        // A regular file never blocks; reading it blocking keeps the loop below simple.
        ::fcntl(d.fd, F_SETFL, ::fcntl(d.fd, F_GETFL) & ~O_NONBLOCK);
    }
    FileRead r;
    // Room for what the file holds and a byte more, which tells a file that grew; a pipe or a
    // device gets room as it delivers. Never more than a byte past the limit, and not the whole
    // limit made ready (and its pages touched) for a small file.
    const std::size_t most = limit + 1;
    constexpr std::size_t kFirstRoom = 64 * 1024;
    r.bytes.resize(std::min(
        most, regular ? std::max<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 4096)
                      : kFirstRoom));
    std::size_t got = 0;
    while (got < most) {
        if (got == r.bytes.size()) {
            r.bytes.resize(std::min(most, 2 * r.bytes.size()));
        }
        const ssize_t n = ::read(d.fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Failure(errno == EISDIR ? Reason(EISDIR) : "ошибка при чтении файла");
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        return TooLarge(limit + 1, limit); // a file that grew, a pipe or a device
    }
    r.bytes.resize(got);
    r.status = FileRead::Status::Ok;
    return r;
#else
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        return Failure("файл не найден");
    }
    if (std::filesystem::is_directory(status)) {
        return Failure("это папка, а не файл");
    }
    if (!std::filesystem::is_regular_file(status)) {
        if (streams == Streams::Refused) {
            return Failure("это не обычный файл");
        }
    } else if (const auto size = std::filesystem::file_size(path, ec); !ec && size > limit) {
        return TooLarge(size, limit);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure("файл не открывается: возможно, нет прав на чтение или он занят");
    }
    FileRead r;
    r.bytes.resize(limit + 1);
    in.read(r.bytes.data(), static_cast<std::streamsize>(limit + 1));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
        return Failure("ошибка при чтении файла");
    }
    if (got > limit) {
        return TooLarge(limit + 1, limit);
    }
    r.bytes.resize(got);
    r.status = FileRead::Status::Ok;
    return r;
#endif
}

} // namespace rowswap::pascal
