#pragma once

#include "language_file_reader.h"

#include <QString>

#include <memory>

namespace zun {

// The language file at `path` (its name found without regard to case), read and parsed when
// it was not read before or has changed on disk since; otherwise the file as parsed before.
// User-interface thread only.
std::shared_ptr<const LanguageFileReader> LoadLanguageFile(const QString& path);

}  // namespace zun
