// A kept program's file: read back as written, stale for another key, and every kind of damage
// told apart and never handed to the driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ProgramCache.h"

namespace {
using engine::ProgramCache;
using engine::kept::Bytes;
using engine::kept::Outcome;

constexpr uint64_t kKey = 0x5eed;

ProgramCache::Binary SomeBinary() { return {0x8741, {1, 2, 3, 4, 5, 6, 7, 8, 9}}; }

TEST(ProgramCacheTest, AKeptBinaryReadsBackAsWrittenForItsKeyAlone) {
  const Bytes file = ProgramCache::Encode(kKey, SomeBinary());
  const ProgramCache::Read read = ProgramCache::Decode(file, kKey);
  ASSERT_EQ(read.outcome, Outcome::Loaded) << read.why;
  EXPECT_EQ(read.binary.format, SomeBinary().format);
  EXPECT_EQ(read.binary.bytes, SomeBinary().bytes);
  EXPECT_EQ(ProgramCache::Decode(file, kKey + 1).outcome, Outcome::Stale);
}

TEST(ProgramCacheTest, ADamagedFileSaysWhatIsWrongAndGivesNoBinary) {
  // A file framed and sealed as a good one, but whose size field lies.
  Bytes lying;
  engine::kept::Begin(&lying, {'D', 'W', 'P', 'R', 'O', 'G', 'R', 'M'}, 1, kKey);
  engine::kept::Put(&lying, uint32_t{0x8741});
  engine::kept::Put(&lying, uint32_t{4000});
  engine::kept::PutBytes(&lying, "abc", 3);
  engine::kept::Seal(&lying);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* why;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "too short"},
      {"cut short", [](Bytes& b) { b.resize(b.size() - 3); }, "checksum"},
      {"a byte of the binary flipped", [](Bytes& b) { b[b.size() - 12] ^= 0x40; }, "checksum"},
      {"another kind of file", [](Bytes& b) { b[0] = 'X'; }, "not a program file"},
      {"a size that lies", [&](Bytes& b) { b = lying; }, "size"},
  };
  for (const Case& c : cases) {
    Bytes file = ProgramCache::Encode(kKey, SomeBinary());
    c.damage(file);
    const ProgramCache::Read read = ProgramCache::Decode(file, kKey);
    EXPECT_EQ(read.outcome, Outcome::Damaged) << c.name;
    EXPECT_NE(read.why.find(c.why), std::string::npos) << c.name << ": " << read.why;
    EXPECT_TRUE(read.binary.bytes.empty()) << c.name;
  }
}

}  // namespace
