// Packing and unpacking a realistic folder (300 images of 2 KiB, 30 instruction PDFs of 300 KiB)
// against zlib doing the same work directly, with the ratio and the peak memory at the end.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "zun/archive/jv_zlib_multiple.h"

namespace {

namespace stdfs = std::filesystem;

// One pass over the corpus handles 300 * 2048 + 30 * 307200 = 9830400 bytes, which is 9.375 MiB,
// and the documents make up about 94% of it.
constexpr int kImages = 300;
constexpr std::size_t kImageSize = 2 * 1024;
constexpr int kDocuments = 30;
constexpr std::size_t kDocumentSize = 300 * 1024;

// A 24C16 image: a model signature and key tables at the start, the rest erased (0xFF).
std::string ImageContent(std::mt19937& random)
{
    std::string image(kImageSize, '\xFF');
    // Values 0 to 63 replace the first 600 bytes; the other 1448 stay one run of 0xFF, so images
    // compress well where documents hardly do.
    for (std::size_t i = 0; i < 600; ++i)
        image[i] = static_cast<char>(random() % 64);
    return image;
}

// A PDF: text objects between Flate-compressed streams, which deflate cannot shrink further.
std::string DocumentContent(std::mt19937& random)
{
    std::string document = "%PDF-1.4\n";
    while (document.size() < kDocumentSize) {
        document += "4 0 obj << /Length 4096 /Filter /FlateDecode >> stream\n";
        for (int i = 0; i < 3000; ++i)
            document += static_cast<char>(random() & 0xFF);
        document += "\nendstream endobj\n5 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj\n"
                    "BT /F1 12 Tf 72 712 Td (Instrukcja programowania pilota ZUN) Tj ET\n";
    }
    // The last pass of the loop overshoots, so the cut, which may fall inside a stream, gives each
    // document exactly kDocumentSize bytes.
    document.resize(kDocumentSize);
    return document;
}

// The test folder, held both in memory and on disk: the in-memory benchmarks read files, the
// others work below root. The constructor writes src and packs it once into package.eez, the input
// of the unpacking benchmarks.
struct Corpus {
    stdfs::path root;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::size_t totalBytes = 0;

    Corpus()
    {
        const char* base = std::getenv("TMPDIR");
        // The process id in the name keeps runs going on at the same time out of each other's
        // folders.
        root = stdfs::path(base != nullptr ? base : "/tmp")
            / ("zun-archive-bench-" + std::to_string(::getpid()));
        stdfs::create_directories(root / "src");
        // Results go to out, beside src and not within it, so that nothing a benchmark writes
        // becomes input of the next packing.
        stdfs::create_directories(root / "out");
        // The fixed seed gives the same bytes on each run. Images and documents draw from this one
        // generator, so changing the number, order or size of the images changes the documents
        // too.
        std::mt19937 random(2024);
        for (int i = 0; i < kImages; ++i)
            files.emplace_back("pilot" + std::to_string(i) + ".eep", ImageContent(random));
        for (int i = 0; i < kDocuments; ++i)
            files.emplace_back("pilot" + std::to_string(i) + ".pdf", DocumentContent(random));
        for (const auto& [name, content] : files) {
            // The temporary stream is closed at the end of this statement, so each file is
            // complete on disk before the packing below reads it.
            std::ofstream(root / "src" / name, std::ios::binary)
                .write(content.data(), static_cast<std::streamsize>(content.size()));
            totalBytes += content.size();
        }
        zun::TJvZlibMultiple archiver;
        archiver.PackFolderToFile((root / "src").string(), false, (root / "package.eez").string());
    }
    // Runs at normal process exit, since the corpus is a static object. An abort() in one of the
    // helpers skips it and leaves the folder behind.
    ~Corpus()
    {
        // With an error code remove_all reports a failed deletion instead of throwing, which from
        // a destructor would end the program.
        std::error_code ignored;
        stdfs::remove_all(root, ignored);
    }
};

Corpus& TheCorpus()
{
    // Built on the first call and shared from then on, so the benchmarks work on the same files
    // and the cost of making them is paid once.
    static Corpus corpus;
    return corpus;
}

long PeakRssKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux this is in KiB and is the highest value since the process started. It never falls,
    // so a benchmark's figure includes the peaks of those run before it.
    return usage.ru_maxrss;
}

void Finish(benchmark::State& state)
{
    // Counts the uncompressed size for packing and unpacking alike, so their throughputs can be
    // compared. iterations() is final only after the timing loop, hence the call at the end of
    // each benchmark.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(TheCorpus().totalBytes));
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
}

std::string ReadWhole(const stdfs::path& path)
{
    // Opening at the end makes tellg() return the file's size, so the string is allocated once
    // before the read from the start.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string content(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    return content;
}

void WriteWhole(const stdfs::path& path, const char* data, std::size_t size)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(data, 1, size, file.get()) != size)
        std::abort();  // the figures would be meaningless
}

// zlib's one-call compression at the package's level; the block is resized to what it holds.
void CompressInto(std::vector<unsigned char>& block, const char* data, std::size_t size)
{
    // blockSize goes in as the room available and comes back as the bytes used. compressBound
    // gives the worst case, so data that cannot shrink still fits.
    uLongf blockSize = compressBound(static_cast<uLong>(size));
    block.resize(blockSize);
    if (compress2(block.data(), &blockSize, reinterpret_cast<const Bytef*>(data), static_cast<uLong>(size), 6)
        != Z_OK)
        std::abort();  // the figures would be meaningless
    block.resize(blockSize);
}

void UncompressInto(std::vector<char>& output, const std::vector<unsigned char>& block, std::size_t size)
{
    // The expected size is also the room given: a longer stream fails in uncompress, and a shorter
    // one is caught by comparing outputSize afterwards.
    uLongf outputSize = static_cast<uLongf>(size);
    output.resize(size);
    if (uncompress(reinterpret_cast<Bytef*>(output.data()), &outputSize, block.data(),
                   static_cast<uLong>(block.size()))
            != Z_OK
        || outputSize != size)
        std::abort();
}

// --- the archiver ---

void Archiver_PackFolderToFile(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        zun::TJvZlibMultiple archiver;
        // Writes to out/pack.eez and leaves package.eez, which the unpacking benchmarks read,
        // untouched.
        archiver.PackFolderToFile((corpus.root / "src").string(), false,
                                  (corpus.root / "out/pack.eez").string());
    }
    Finish(state);
}

void Archiver_UnpackFile(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        zun::TJvZlibMultiple archiver;
        archiver.UnpackFile((corpus.root / "package.eez").string(), (corpus.root / "out").string(), true,
                            true);
    }
    Finish(state);
}

// --- zlib directly, doing the same file work ---

void Zlib_CompressFiles(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    // Kept outside the loop so its capacity is reused from file to file and run to run.
    std::vector<unsigned char> block;
    for (auto _ : state) {
        // A package of its own per run, as every packing makes one.
        std::vector<unsigned char> package;
        for (const auto& entry : corpus.files) {
            // Read from disk although corpus.files holds the same bytes, so that the time includes
            // reading the files, as the archiver's does.
            const std::string content = ReadWhole(corpus.root / "src" / entry.first);
            CompressInto(block, content.data(), content.size());
            package.insert(package.end(), block.begin(), block.end());
        }
        WriteWhole(corpus.root / "out/zlib.bin", reinterpret_cast<const char*>(package.data()),
                   package.size());
    }
    Finish(state);
}

// The two vectors run parallel to Corpus::files: index i is the same file in all three, and
// Zlib_UncompressFiles takes the output name by that index.
struct Blocks {
    std::vector<std::vector<unsigned char>> compressed;
    std::vector<std::size_t> sizes;
};

Blocks& TheBlocks()
{
    static Blocks blocks = [] {
        Blocks made;
        for (const auto& entry : TheCorpus().files) {
            made.compressed.emplace_back();
            CompressInto(made.compressed.back(), entry.second.data(), entry.second.size());
            made.sizes.push_back(entry.second.size());
        }
        return made;
    }();
    return blocks;
}

void Zlib_UncompressFiles(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    // Fetched before the loop, so compressing the blocks stays out of the measured time.
    Blocks& blocks = TheBlocks();
    std::vector<char> output;
    for (auto _ : state) {
        // The package is read from disk like UnpackFile does; the blocks' places are known.
        benchmark::DoNotOptimize(ReadWhole(corpus.root / "package.eez"));
        for (std::size_t i = 0; i < blocks.compressed.size(); ++i) {
            UncompressInto(output, blocks.compressed[i], blocks.sizes[i]);
            WriteWhole(corpus.root / "out" / corpus.files[i].first, output.data(), output.size());
        }
    }
    Finish(state);
}

// --- zlib alone, in memory ---

void Zlib_CompressMemory(benchmark::State& state)
{
    std::vector<unsigned char> block;
    for (auto _ : state) {
        for (const auto& entry : TheCorpus().files) {
            CompressInto(block, entry.second.data(), entry.second.size());
            // Keeps the compiler from treating the result as unused, as nothing else reads the
            // block.
            benchmark::DoNotOptimize(block.data());
        }
    }
    Finish(state);
}

void Zlib_UncompressMemory(benchmark::State& state)
{
    Blocks& blocks = TheBlocks();
    std::vector<char> output;
    for (auto _ : state) {
        for (std::size_t i = 0; i < blocks.compressed.size(); ++i) {
            UncompressInto(output, blocks.compressed[i], blocks.sizes[i]);
            benchmark::DoNotOptimize(output.data());
        }
    }
    Finish(state);
}

// The archiver's benchmarks run first, so the peak memory they report is their own.
BENCHMARK(Archiver_PackFolderToFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// Summary() divides by these times as milliseconds, so a benchmark it compares must keep this
// unit.
BENCHMARK(Archiver_UnpackFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Zlib_CompressFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Zlib_UncompressFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Zlib_CompressMemory)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Zlib_UncompressMemory)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Prints the usual table, then each archiver figure against zlib's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps plain runs and leaves out aggregates such as means. The name is cut at the first
        // slash, so "Archiver_UnpackFile/min_time:3.000" is stored as "Archiver_UnpackFile", the
        // key Summary() looks up. With repetitions the last one stays.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Summary(std::ostream& out) const
    {
        const double megabytes = static_cast<double>(TheCorpus().totalBytes) / (1024.0 * 1024.0);
        const auto line = [&](const char* label, const char* archiver, const char* files,
                              const char* memory) {
            const auto time = [&](const char* name) {
                const auto found = seconds_.find(name);
                return found == seconds_.end() ? 0.0 : found->second;
            };
            // A benchmark that did not run, for example because of a filter, gives 0, and its
            // comparison is then left out instead of dividing by zero.
            const double a = time(archiver), f = time(files), m = time(memory);
            if (a <= 0 || f <= 0 || m <= 0)
                return;
            // With 9.375 MiB, 250 ms for the archiver and 200 ms for zlib, this prints 37.5 and
            // 46.9 MiB/s and x1.250; a ratio above 1 means the archiver is slower.
            std::printf(
                "%s: archiver %.1f MiB/s, zlib with the same file work %.1f MiB/s (archiver time x%.3f), "
                "zlib in memory %.1f MiB/s (x%.3f)\n",
                label, megabytes / a * 1000.0, megabytes / f * 1000.0, a / f, megabytes / m * 1000.0, a / m);
        };
        // The table goes through a C++ stream and the lines below through printf, so flushing
        // first keeps them in order.
        out.flush();
        std::printf("\nfolder: %d images of %zu B and %d documents of %zu B, %.2f MiB\n", kImages, kImageSize,
                    kDocuments, kDocumentSize, megabytes);
        line("packing", "Archiver_PackFolderToFile", "Zlib_CompressFiles", "Zlib_CompressMemory");
        line("unpacking", "Archiver_UnpackFile", "Zlib_UncompressFiles", "Zlib_UncompressMemory");
        std::printf("peak memory of the whole run: %.1f MiB\n", static_cast<double>(PeakRssKiB()) / 1024.0);
    }

private:
    std::map<std::string, double> seconds_;  // per iteration, in milliseconds (the benchmarks' unit)
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so whatever is left is a mistake and ends the
    // program before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, because ReportRuns fills the times it prints.
    reporter.Summary(std::cout);
    benchmark::Shutdown();
    return 0;
}
