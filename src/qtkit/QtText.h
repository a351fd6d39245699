#pragma once
// The program's UTF-8 texts as Qt strings and back. Inside the program lines end in CR LF, in
// Qt's text widgets in a plain line feed.

#include <string>
#include <string_view>

#include <QString>

namespace vasq::qtkit {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toStdString(); }

// CR LF lines as a text widget shows them, and back.
inline QString ToQtLines(std::string_view text) {
    QString lines = ToQt(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

inline std::string FromQtLines(QString lines) {
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQt(lines);
}

}  // namespace vasq::qtkit
