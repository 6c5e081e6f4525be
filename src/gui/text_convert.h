#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace zentrova::gui {

// A path or file name from a box, as the file system's bytes.
inline std::string LocalPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Text from a box as the program's UTF-8.
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace zentrova::gui
