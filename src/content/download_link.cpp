// Download links: parsing the address, reading its "nm" value and naming the local files.
#include "content/download_link.h"

#include "common/program_path.h"
#include "content/content_texts.h"
#include "content/version_check.h"

#include <algorithm>

namespace quenlor::content {
namespace {

constexpr std::size_t kMaxFileName = 200;

// ASCII-only lowering, used for the scheme and host.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The decimal value when the whole text is digits and fits; none otherwise.
std::optional<std::uint64_t> Decimal(std::string_view text) {
    // Nineteen digits always fit in 64 bits, so the loop cannot overflow; leading zeros count, so
    // "0080" is 80 but a twenty-digit "000…01" is refused.
    if (!AllDigits(text) || text.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

} // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after '%'; one pass means "%2541" decodes to "%41", not
        // "A".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<UrlParts> ParseUrl(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    UrlParts url;
    url.scheme = Lower(address.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = address.substr(schemeEnd + 3);
    // Browsers end the authority at a backslash too.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#\\"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host keeps its brackets; anything after ']' other than ":port" refuses the
    // address.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    url.host = Lower(host);
    // An empty port, as in "host:/", falls back to the scheme's default.
    if (port.empty()) {
        url.port = url.scheme == "https" ? 443 : 80;
    } else {
        const auto value = Decimal(port);
        if (!value || *value > 65535) {
            return std::nullopt;
        }
        url.port = static_cast<unsigned>(*value);
    }
    const std::size_t fragment = std::min(rest.find('#'), rest.size());
    rest = rest.substr(0, fragment);
    const std::size_t question = rest.find('?');
    if (question == std::string_view::npos) {
        url.path = std::string(rest);
    } else {
        url.path = std::string(rest.substr(0, question));
        url.query = std::string(rest.substr(question + 1));
    }
    return url;
}

bool IsDownloadLink(std::string_view address, const UrlParts& site) {
    const auto url = ParseUrl(address);
    // Only host and port are compared, not the scheme; `site` should come from ParseUrl so its
    // host is lowered like this one.
    if (!url || url->host != site.host || url->port != site.port) {
        return false;
    }
    // The path is decoded before the search, so "download%2Ephp" counts as "download.php".
    const std::string path = PercentDecode(url->path);
    return path.find("download.php") != std::string::npos && path.find("download/") != std::string::npos;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view name) {
    // Each pair is cut out before decoding, so an encoded "&" stays inside its value.
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // Names match after decoding and with case; a pair with no '=' never matches;
        // "a=1&nm=2%261" yields "2&1" for "nm".
        if (eq != std::string_view::npos && PercentDecode(pair.substr(0, eq)) == name) {
            return PercentDecode(pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) {
            return std::nullopt;
        }
        query.remove_prefix(amp + 1);
    }
}

DownloadLink ReadDownloadLink(std::string_view address) {
    const auto url = ParseUrl(address);
    if (!url) {
        // An unparsable address gives an empty link whose missing kind makes TargetOf refuse it.
        return {};
    }
    const std::optional<std::string> value = QueryValue(url->query, "nm");
    return value ? ReadLinkValue(*value) : DownloadLink{};
}

DownloadLink ReadLinkValue(std::string_view nm) {
    DownloadLink link;
    const std::size_t first = nm.find('!');
    if (first == std::string_view::npos) {
        return link;
    }
    // A bad kind number leaves the kind empty, but the name and size are still read.
    if (const auto number = Decimal(nm.substr(0, first))) {
        link.kind = KindFromNumber(*number);
    }
    const std::string_view rest = nm.substr(first + 1);
    const std::size_t second = rest.find('!');
    // The name runs to the second '!' or the end: "3!rock.zip!5120" reads Texture, "rock.zip",
    // 5120, and "1!a.zip" reads size 0.
    link.fileName = std::string(rest.substr(0, second));
    if (second != std::string_view::npos) {
        // A size such as "12kb", or one holding another '!', is not all digits and gives 0.
        link.expectedSize = Decimal(rest.substr(second + 1)).value_or(0);
    }
    return link;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileName || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes at 128 and above are allowed, so non-ASCII names pass.
        return u < 32 || u == 127 || c == '/' || c == '\\' || c == ':';
    });
}

std::optional<DownloadTarget> TargetOf(const DownloadLink& link, const std::filesystem::path& programFolder,
                                       std::string_view contentBase) {
    if (!link.kind || !IsSafeFileName(link.fileName)) {
        return std::nullopt;
    }
    const ContentKindInfo& info = InfoOf(*link.kind);
    DownloadTarget target;
    target.kind = *link.kind;
    target.fileName = link.fileName;
    target.expectedSize = link.expectedSize;
    target.targetPath = ResolvePath(programFolder, std::string(info.localFolder) + "\\" + link.fileName);
    target.sourceUrl = std::string(contentBase);
    if (!target.sourceUrl.empty() && target.sourceUrl.back() != '/') {
        target.sourceUrl += '/';
    }
    target.sourceUrl += std::string(info.baseFolder) + link.fileName;
    // Kinds with an empty unpack folder unpack into the program folder itself; textures go to
    // themes\textures under it.
    target.unpackFolder =
        info.unpackFolder.empty() ? programFolder : ResolvePath(programFolder, info.unpackFolder);
    target.downloadPage = info.downloadPage;
    // In the kind table only languages set this, so only their page gets the version tail.
    if (info.pageCarriesVersion) {
        target.pageTail = "&ver=" + std::string(kProgramVersion);
    }
    return target;
}

std::string DownloadLabel(const DownloadTarget& target) {
    // A language "fr.zip" of 5120 bytes reads "Filename : fr.zip (5120 octets)".
    return std::string(kFileNameLabel) + target.targetPath.filename().string() + " (" +
           std::to_string(target.expectedSize) + std::string(kOctets);
}

} // namespace quenlor::content
