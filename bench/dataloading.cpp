// What loading costs as data grows: parsing a large block file (a configuration or a level
// grown by hand to megabytes), and indexing archives whose entry names all fall into one
// bucket of the index. Each sits beside the same work done the plainest fast way, so the
// figures read as ratios: 4 times the input should cost about 4 times as much.
#include <benchmark/benchmark.h>

#include "archive.h"
#include "blockfile.h"
#include "blocktree.h"
#include "crc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// A block file of about the given size: one top-level block of value lines, as a
// configuration grown by hand would look, with a nested block every 64 lines.
std::string MakeBlockText(size_t bytes)
{
    std::string text = "{\n";
    char line[96];
    for (int n = 0; text.size() < bytes; ++n)
    {
        if (n % 64 == 63)
        {
            std::snprintf(line, sizeof line, "\tgroup_%d\n\t{\n\t\tcount\t%d\n\t}\n", n, n);
        }
        else
        {
            std::snprintf(line, sizeof line, "\tsetting_%d\t%d.500000, %d // note\n", n, n, n * 3);
        }
        text += line;
    }
    text += "}\n";
    return text;
}

// A file in the temporary folder, removed with the object.
class CTempFile
{
public:
    explicit CTempFile(const std::string& contents)
    {
        char pattern[] = "/tmp/orbitfall_bench_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
        {
            close(fd);
            m_path = pattern;
            std::ofstream(m_path, std::ios::binary) << contents;
        }
    }
    ~CTempFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void BM_LoadBlockFile(benchmark::State& state)
{
    const CTempFile file(MakeBlockText(static_cast<size_t>(state.range(0)) << 20));
    for (auto _ : state)
    {
        CBlock* block = nullptr;
        if (!LoadBlockFile(file.Path().c_str(), block, 64) || block == nullptr)
        {
            state.SkipWithError("the block file did not load");
            return;
        }
        benchmark::DoNotOptimize(block->GetNumChildren());
        FreeBlock(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (state.range(0) << 20));
}

// The plain reference: read the file and split every line into a name and a value.
void BM_SplitLinesReference(benchmark::State& state)
{
    const CTempFile file(MakeBlockText(static_cast<size_t>(state.range(0)) << 20));
    for (auto _ : state)
    {
        std::ifstream in(file.Path(), std::ios::binary);
        std::vector<std::pair<std::string, std::string>> lines;
        std::string line;
        while (std::getline(in, line))
        {
            const size_t start = line.find_first_not_of('\t');
            const size_t tab = line.find('\t', start == std::string::npos ? 0 : start);
            lines.emplace_back(line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1));
        }
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (state.range(0) << 20));
}

// Entry names that all fall into the first bucket of the archive index.
std::vector<std::string> SameBucketNames(size_t count)
{
    std::vector<std::string> names;
    char name[64];
    for (uint32_t n = 0; names.size() < count; ++n)
    {
        const int length = std::snprintf(name, sizeof name, "data/levels/zone_%u.txt", n);
        if (CalcCRC8(name, static_cast<uint32_t>(length)) == 0)
            names.push_back(name);
    }
    return names;
}

// A stored-entry archive of the names, each with a few bytes of data.
std::vector<uint8_t> MakeArchive(const std::vector<std::string>& names)
{
    std::vector<uint8_t> bytes;
    for (const std::string& name : names)
    {
        uint8_t header[ArchiveLayout::kHeaderSize] = {'P', 'K', 3, 4};
        const uint32_t size = 4;
        for (int i = 0; i < 4; ++i)
        {
            header[ArchiveLayout::kCompressedSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
            header[ArchiveLayout::kUncompressedSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
        }
        header[ArchiveLayout::kNameLengthOffset] = static_cast<uint8_t>(name.size());
        bytes.insert(bytes.end(), header, header + sizeof header);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    }
    return bytes;
}

// The game's archive followed by a patch that replaces every entry, all in one bucket.
void BM_IndexSameBucketArchives(benchmark::State& state)
{
    const std::vector<uint8_t> archive = MakeArchive(SameBucketNames(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
    {
        CArchiveSet set;
        set.IndexEntries(archive.data(), archive.size());
        set.IndexPatchEntries(archive.data(), archive.size());
        benchmark::DoNotOptimize(set.FindEntry("data/levels/zone_0.txt"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The plain reference: the same names entered twice into a standard hash map.
void BM_HashMapReference(benchmark::State& state)
{
    const std::vector<std::string> names = SameBucketNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::unordered_map<std::string, const std::string*> index;
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& name : names)
                index[name] = &name;
        benchmark::DoNotOptimize(index.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
} // namespace

BENCHMARK(BM_LoadBlockFile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLinesReference)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexSameBucketArchives)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapReference)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
