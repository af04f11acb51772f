// Colours as the scenery files store them: Windows values 0x00BBGGRR.
#pragma once

#include <QColor>

namespace quenlor {

inline QColor FromWinColor(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace quenlor
