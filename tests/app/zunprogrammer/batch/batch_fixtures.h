#pragma once

#include <string>
#include <utility>
#include <vector>

#include "archive_test_support.h"

namespace zun::test {

// The folders of one batch run: the program's folder, the working folder the run is given, and
// a source folder, all inside one temporary folder.
struct BatchFolders {
    TempFolder root;
    std::string prog = root / "prog";
    std::string work = root / "work";
    std::string src = root / "src";

    BatchFolders();
    // Replaces {root}, {prog}, {work} and {src} by the folders.
    std::string Expand(const std::string& text) const;
    std::vector<std::string> Expand(const std::vector<std::string>& texts) const;
};

using FileList = std::vector<std::pair<std::string, std::string>>;  // name (with folders), content

// Writes the files into a fresh folder and packs it with the archiver, subfolders included.
void MakePackage(const std::string& package, const FileList& files);
// The bytes of a package of the files, made by the archiver.
std::string PackageOf(const FileList& files);
// "folder\name" of every record of a package, in package order.
std::vector<std::string> StoredNames(const std::string& package);

}  // namespace zun::test
