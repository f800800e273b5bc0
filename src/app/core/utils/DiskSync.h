#pragma once

#include <QString>

class QFile;

/// Writes that must outlive a power cut: the operating system keeps written
/// bytes and renames in memory for a while, so a file (or the folder entry
/// of a rename) is synced to the disk before anything that relies on it is
/// recorded.
namespace DiskSync {

/// The open file's written bytes, down to the disk (after QFile::flush).
bool file(QFile &file);
/// The entries of a folder (a rename into it), down to the disk. Windows
/// writes a rename's entry itself: nothing to do there.
bool folder(const QString &path);

} // namespace DiskSync
