#pragma once
// The program's UTF-8 texts as Qt strings.

#include <string_view>

#include <QString>

namespace vasq::ui {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vasq::ui
