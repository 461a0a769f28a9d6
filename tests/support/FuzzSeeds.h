#pragma once

// The seed corpora of the fuzzers are files this program writes. A test
// builds them and compares them with the committed ones, so a change of a
// format shows here; KQ_WRITE_FUZZ_SEEDS=1 writes them anew first. Seeds
// the whole application writes (library entries and projects) carry their
// store dates and whatever the tests before them left in the application:
// those are only required to be there (the fuzz replays run them, and
// their test opens the projects).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace test {

using FuzzSeed = std::pair<std::string, std::vector<std::uint8_t>>;

inline void CheckFuzzSeeds(const std::filesystem::path& folder, const std::vector<FuzzSeed>& seeds, bool dated = false)
{
    if (std::getenv("KQ_WRITE_FUZZ_SEEDS") != nullptr) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : seeds) {
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        std::ifstream file(folder / name, std::ios::binary);
        ASSERT_TRUE(file.good()) << "KQ_WRITE_FUZZ_SEEDS=1 writes the seed";
        const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(file),
                                                  std::istreambuf_iterator<char>()};
        if (dated) {
            EXPECT_FALSE(committed.empty());
        } else {
            EXPECT_EQ(committed, bytes)
                << "the program writes this seed differently now: KQ_WRITE_FUZZ_SEEDS=1 writes it anew";
        }
    }
}

} // namespace test
