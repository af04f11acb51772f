// The texts the download and new-version steps show, in their English wording (the key of the
// language table).
#pragma once

#include <string_view>

namespace quenlor::content {

inline constexpr std::string_view kNotDownloadedText = "The plug-in has not been downloaded.";
inline constexpr std::string_view kCannotInstallText = "Impossible to install this plug-in.";
inline constexpr std::string_view kCannotUnzipText =
    "Impossible to automatically unzip the file you downloaded. Please do it by yourself.";
inline constexpr std::string_view kNewVersionQuestion =
    "A new version is currently available. Do you want to download it?";
inline constexpr std::string_view kNewVersionTitle = "Quenlor Series 2007";
inline constexpr std::string_view kDownloadWindowCaption = "Downloading...";
inline constexpr std::string_view kFileNameLabel = "Filename : ";
inline constexpr std::string_view kOctets = " octets)";

} // namespace quenlor::content
