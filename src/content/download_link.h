// Recognising the site's download links and turning one into a download: which file to fetch,
// where to write it, where to unpack it and which page to show afterwards.
#pragma once

#include "content/content_kinds.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor::content {

// The parts of an address that decide whose it is; host in lower case, port filled in from the
// scheme when the address gives none.
struct UrlParts {
    std::string scheme;
    std::string host;
    unsigned port = 0;
    std::string path;  // as written, without query and fragment
    std::string query; // after '?', without the fragment
};

// None when the text is not an absolute http or https address.
std::optional<UrlParts> ParseUrl(std::string_view address);

// Percent-escapes decoded; a broken escape stays as written and '+' stays a plus.
std::string PercentDecode(std::string_view text);

// The decoded value of the first `name=` pair of a query; none when no pair has that name.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name);

// True when the address's parsed host and port are the site's and its decoded path holds both
// "download.php" and "download/". The site's address appearing elsewhere (in the query, as a
// user name) does not count.
bool IsDownloadLink(std::string_view address, const UrlParts& site);

// What the "nm" value of a download link reads: kind "!" file name "!" size.
struct DownloadLink {
    std::optional<ContentKind> kind; // none when the number is missing or not 0 to 3
    std::string fileName;            // decoded, not yet checked
    std::uint64_t expectedSize = 0;  // 0 when missing or followed by anything
};
DownloadLink ReadDownloadLink(std::string_view address);
// The same reading of an "nm" value already cut out and decoded.
DownloadLink ReadLinkValue(std::string_view value);

// A name that stays inside its folder: no separators, no "." or "..", no drive or control
// characters, not empty, at most 200 bytes.
bool IsSafeFileName(std::string_view name);

struct DownloadTarget {
    ContentKind kind;
    std::string fileName;
    std::uint64_t expectedSize = 0;
    std::filesystem::path targetPath;   // where the downloaded file is written
    std::string sourceUrl;              // content base + folder + file name, not yet address-encoded
    std::filesystem::path unpackFolder; // where an archive is unpacked
    int downloadPage = 0;               // the site page opened once the download starts
    std::string pageTail;               // appended to that page's address ("&ver=2.3.0" for languages)
};

// None when the link names no kind or its file name would leave its folder: the download then
// fails with kNotDownloadedText.
std::optional<DownloadTarget> TargetOf(const DownloadLink& link, const std::filesystem::path& programFolder,
                                       std::string_view contentBase);

// "Filename : " + file name + " (" + size + " octets)".
std::string DownloadLabel(const DownloadTarget& target);

} // namespace quenlor::content
