// Runs a fuzz target over the files of its seed corpus, once each, and fails when a seed does
// not read (the target never marks it read) or the target aborts on it.
//   fuzz_<target>_seeds FOLDER...
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> seeds;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty())
    {
        std::fprintf(stderr, "no seeds found\n");
        return 1;
    }
    int unread = 0;
    for (const auto& seed : seeds)
    {
        std::ifstream in(seed, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        fuzz::InputRead() = false;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        if (!fuzz::InputRead())
        {
            std::fprintf(stderr, "%s: the target's reader refuses this seed\n", seed.c_str());
            ++unread;
        }
    }
    std::printf("%zu seeds, %d refused\n", seeds.size(), unread);
    return unread == 0 ? 0 : 1;
}
