// Line-oriented text files: encoding fallback, line ends and safe writes.
#include "common/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace quenlor {
namespace {

// Windows-1252 code points for 0x80..0x9F; 0 where the code page leaves a hole.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point as UTF-8 in one to three bytes. Callers here pass only byte values and
// table entries, all below 0x10000, so no four-byte form is needed. Example: 0xE9 gives 0xC0 | 3 =
// C3, then 0x80 | 0x29 = A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The encoding is decided for each line on its own, so a file mixing UTF-8 lines with Windows-1252
// lines still comes out as UTF-8. A line that is already valid is copied unchanged.
std::string decodeLine(std::string_view raw) {
    return IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
}

// Reads errno at the moment it is called, so callers must build the message before any close or
// unlink that could overwrite it.
std::string describeErrno(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Loops because write may accept only part of the buffer. A call interrupted by a signal (EINTR)
// is retried; any other error returns false and leaves errno for the message.
bool writeAll(int fd, std::string_view content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends chunks until read returns 0 at end of file. EINTR is retried; any other error returns
// false, with the bytes read so far left in bytes.
bool readAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// After a rename the folder's entry must reach the disk too, or a power cut can bring back the
// old file, or no file, after the program was told the save succeeded.
void syncFolder(const std::filesystem::path& file) {
    // A bare file name has an empty parent, so the current folder is synced instead. Failures to
    // open or sync the folder are not reported, and the save still counts as succeeded.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The lead byte gives the number of continuation bytes (110xxxxx one, 1110xxxx two, 11110xxx
// three) and its payload bits. A stray continuation byte, or a lead of 0xF8 and above, fails.
// Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit inside the input; a two-byte lead as the very last byte
        // fails here.
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and values past the Unicode range.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Each byte becomes one code point. ASCII and 0xA0..0xFF keep their value (as in Latin-1), and
// 0x80..0x9F go through the table.
std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0) {
            const char16_t mapped = kCp1252High[c - 0x80];
            // A byte the code page leaves undefined keeps its own value as a code point, so no
            // byte is dropped.
            appendUtf8(out, mapped != 0 ? mapped : c);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

TextFile SplitTextLines(std::string_view bytes) {
    TextFile file;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        // CR LF counts as one break and a lone CR or LF as one each. Example: "a\r\n\r\nb" gives
        // "a", "" and "b".
        if (c == '\r' || c == '\n') {
            file.lines.push_back(decodeLine(bytes.substr(start, i - start)));
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last break becomes a final line without a break. Otherwise the flag records
    // whether any break existed: empty input gives no lines and false, and "a\n" gives one line
    // and true.
    if (start < bytes.size()) {
        file.lines.push_back(decodeLine(bytes.substr(start)));
        file.endsWithLineBreak = false;
    } else {
        file.endsWithLineBreak = !bytes.empty();
    }
    return file;
}

std::optional<TextFile> ReadTextFile(const std::filesystem::path& path, std::string* error) {
    // Streams throw when asked to read a folder; a folder is simply not a text file.
    std::error_code ec;
    // is_directory with an error_code does not throw. On error it returns false, and the open
    // below then fails with its own message.
    if (std::filesystem::is_directory(path, ec)) {
        if (error != nullptr) {
            *error = "Cannot read " + path.string() + ": it is a folder";
        }
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = describeErrno("Cannot open", path);
        }
        return std::nullopt;
    }
    std::string bytes;
    try {
        // Binary mode keeps line ends intact for SplitTextLines. An exception while reading
        // becomes badbit, so it reports the same way as a failed read.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);
    }
    // Only badbit counts as a failure; eofbit after reading to the end is expected.
    if (in.bad()) {
        if (error != nullptr) {
            *error = describeErrno("Cannot read", path);
        }
        return std::nullopt;
    }
    return SplitTextLines(bytes);
}

// Every line, the last one too, gets CR LF, so a non-empty result always ends with a break. An
// empty list gives an empty string.
std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The steps must run in order: write and fsync the temporary file, close it, then rename it over
// the target. This way the target name points only at the old content or the complete new content.
// On each failure the temporary file is removed and the target is left untouched.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path temp = path;
    // The temporary name adds ".tmp" to the full name and sits beside the target, so "a.txt" is
    // written as "a.txt.tmp".
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Status::Error(describeErrno("Cannot write", temp));
    }
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        // The message is built before close and unlink, because either may change errno.
        const Status failure = Status::Error(describeErrno("Cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return failure;
    }
    // close can report a write error the system deferred, so it is checked before the rename.
    if (::close(fd) != 0) {
        const Status failure = Status::Error(describeErrno("Cannot write", temp));
        ::unlink(temp.c_str());
        return failure;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const Status failure = Status::Error(describeErrno("Cannot replace", path));
        ::unlink(temp.c_str());
        return failure;
    }
    syncFolder(path);
    return Status::Ok();
}

Status AppendToFile(const std::filesystem::path& path, std::string_view content) {
    // The file is replaced with its old bytes and the new ones rather than appended to in place:
    // a crash during an append could leave half a record, which cuts the reading of every record
    // after it. Logs stay small enough for the copy.
    std::string bytes;
    // A missing file (ENOENT) counts as empty, so the first append creates it; any other open
    // error is reported.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) {
        return Status::Error(describeErrno("Cannot open", path));
    }
    if (fd >= 0) {
        const bool read = readAll(fd, bytes);
        // The status is built before close, because close may change errno.
        const Status failure = read ? Status::Ok() : Status::Error(describeErrno("Cannot read", path));
        ::close(fd);
        if (!failure) {
            return failure;
        }
    }
    bytes += content;
    return WriteFileAtomically(path, bytes);
}

} // namespace quenlor
