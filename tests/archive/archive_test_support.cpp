#include "archive_test_support.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <zlib.h>

namespace zun::test {

namespace stdfs = std::filesystem;

namespace {

// Paths are UTF-8 text in the tests as in the program, on every platform; the folder delimiter
// in the paths handed out is "/" (which Windows takes too).
stdfs::path PathOf(const std::string& text)
{
    return stdfs::u8path(text);
}

}  // namespace

TempFolder::TempFolder()
{
    static std::mt19937 random(static_cast<unsigned>(std::time(nullptr)) ^ std::random_device{}());
    const stdfs::path base = stdfs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const stdfs::path candidate = base / ("zun-archive-test-" + std::to_string(random()));
        if (stdfs::create_directory(candidate)) {
            path_ = candidate.generic_u8string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    stdfs::remove_all(PathOf(path_), ignored);
}

std::string TempFolder::operator/(const std::string& relative) const
{
    return path_ + "/" + relative;
}

WorkingFolder::WorkingFolder(const std::string& folder) : former_(stdfs::current_path().u8string())
{
    stdfs::current_path(PathOf(folder));
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ignored;
    stdfs::current_path(PathOf(former_), ignored);
}

void WriteFile(const std::string& path, const std::string& content)
{
    const stdfs::path parent = PathOf(path).parent_path();
    if (!parent.empty())
        stdfs::create_directories(parent);
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(PathOf(path), std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::string content(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    return content;
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return stdfs::exists(stdfs::symlink_status(PathOf(path), ignored));
}

std::set<std::string> TreeOf(const std::string& root)
{
    std::set<std::string> tree;
    for (const auto& entry : stdfs::recursive_directory_iterator(PathOf(root))) {
        std::string relative = stdfs::relative(entry.path(), PathOf(root)).generic_u8string();
        if (entry.is_directory() && !entry.is_symlink())
            relative += "/";
        tree.insert(relative);
    }
    return tree;
}

std::vector<std::string> EnumerationOrder(const std::string& folder)
{
    // directory_iterator hands on readdir's order unchanged.
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(PathOf(folder)))
        names.push_back(entry.path().filename().u8string());
    return names;
}

std::string SampleContent(std::size_t size, unsigned seed)
{
    static const std::string kWords[] = {"remote ", "EEPROM ", "page ",    "24C16 ",
                                         "verify ", "ZUN ",    "\x01\x02", "0xFF "};
    std::mt19937 random(seed);
    std::string content;
    content.reserve(size + 16);
    while (content.size() < size) {
        if (random() % 4 == 0)
            content += static_cast<char>(random() & 0xFF);
        else
            content += kWords[random() % std::size(kWords)];
    }
    content.resize(size);
    return content;
}

std::string ZlibCompress(const std::string& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string block(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(block.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 6)
        != Z_OK)
        throw std::runtime_error("compress2 failed");
    block.resize(size);
    return block;
}

namespace {

void PutUint32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t GetUint32(const std::string& in, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(in.at(at + static_cast<std::size_t>(i)));
    return value;
}

}  // namespace

std::string RecordBytes(const RawRecord& record)
{
    std::string out;
    out += static_cast<char>(record.storedFolder.size());
    out += record.storedFolder;
    out += static_cast<char>(record.storedName.size());
    out += record.storedName;
    PutUint32(out, record.uncompressedSize.value_or(0));
    PutUint32(out, record.compressedSize.value_or(static_cast<std::uint32_t>(record.block.size())));
    out += record.block;
    return out;
}

std::string PackageBytes(const std::vector<RawRecord>& records)
{
    std::string bytes;
    for (const auto& record : records)
        bytes += RecordBytes(record);
    return bytes;
}

RawRecord GoodRecord(const std::string& storedFolder, const std::string& storedName,
                     const std::string& content)
{
    return RawRecord{storedFolder, storedName, ZlibCompress(content),
                     static_cast<std::uint32_t>(content.size()), std::nullopt};
}

std::vector<ParsedRecord> ParsePackage(const std::string& package)
{
    std::vector<ParsedRecord> records;
    std::size_t at = 0;
    while (at < package.size()) {
        ParsedRecord record;
        const std::size_t folderLength = static_cast<unsigned char>(package.at(at));
        record.storedFolder = package.substr(at + 1, folderLength);
        at += 1 + folderLength;
        const std::size_t nameLength = static_cast<unsigned char>(package.at(at));
        record.storedName = package.substr(at + 1, nameLength);
        at += 1 + nameLength;
        record.uncompressedSize = GetUint32(package, at);
        const std::uint32_t blockSize = GetUint32(package, at + 4);
        at += 8;
        if (at + blockSize > package.size())
            throw std::runtime_error("package ends inside a block");
        record.block = package.substr(at, blockSize);
        at += blockSize;
        records.push_back(record);
    }
    return records;
}

void EventLog::Attach(TJvZlibMultiple& archiver)
{
    archiver.OnCompressingFile = [this](TJvZlibMultiple&, const std::string& name) {
        lines.push_back("compressing " + name);
    };
    archiver.OnCompressedFile = [this](TJvZlibMultiple&, const std::string& name) {
        lines.push_back("compressed " + name);
    };
    archiver.OnProgress = [this](TJvZlibMultiple&, std::int32_t position, std::int32_t total) {
        lines.push_back("progress " + std::to_string(position) + "/" + std::to_string(total));
    };
    archiver.OnDecompressingFile = [this](TJvZlibMultiple&, const std::string& name, bool& writeFile) {
        lines.push_back("decompressing " + name);
        if (withheld.count(name) != 0)
            writeFile = false;
    };
    archiver.OnDecompressedFile = [this](TJvZlibMultiple&, const std::string& name, std::uint32_t size) {
        lines.push_back("decompressed " + name + " " + std::to_string(size));
    };
    archiver.OnCompletedAction = [this](TJvZlibMultiple&) { lines.push_back("completed"); };
}

std::string ToString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<ProgressCase> ProgressCases()
{
    return {ProgressCase{0, {"progress 0/0"}},
            ProgressCase{1024, {"progress 1024/1024", "progress 1024/1024"}},
            ProgressCase{1500, {"progress 1024/1500", "progress 1500/1500", "progress 1500/1500"}}};
}

void PrintTo(const ProgressCase& value, std::ostream* out)
{
    *out << value.size << " bytes";
}

std::vector<std::string> ProgressReports(std::size_t size)
{
    const std::string total = "/" + std::to_string(size);
    std::vector<std::string> reports;
    for (std::size_t position = 1024; position < size; position += 1024)
        reports.push_back("progress " + std::to_string(position) + total);
    reports.push_back("progress " + std::to_string(size) + total);
    if (size > 0)
        reports.push_back(reports.back());  // the final empty take after a last take with bytes
    return reports;
}

}  // namespace zun::test
