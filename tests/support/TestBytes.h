// The tests' one byte helper: files read and written whole, and the byte
// forms of the fixture builders (std::string, std::vector of bytes) as a
// QByteArray.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace testbytes {

inline QByteArray bytesOf(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}
inline QByteArray bytesOf(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// The whole content of the file at `path`; `whenMissing` when it cannot be read.
inline QByteArray fileBytes(const QString &path, const QByteArray &whenMissing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : whenMissing;
}

// Writes `bytes` as the whole file at `path`, making its folder; false on any error.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace testbytes
