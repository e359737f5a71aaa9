// Files the game keeps beside the profile to spare itself work on the next start: a baked navmesh,
// the driver's linked programs. Each is made again from its sources whenever it is missing, stale
// or damaged, so none is trusted unchecked. A kept file starts with an 8-byte magic, a format
// number and the key of what it was made from, and ends with a checksum over all before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::kept {

using Bytes = std::vector<unsigned char>;
using Magic = char[8];

// A quick 64-bit mix over whole words, then the tail bytes: the keys and checksums of kept files.
class ContentHash {
 public:
  void Add(const void* data, size_t size);
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  void AddText(std::string_view text) {
    AddValue(static_cast<uint64_t>(text.size()));
    Add(text.data(), text.size());
  }
  uint64_t value() const { return h_ ^ (h_ >> 31); }

 private:
  void Mix(uint64_t w);
  uint64_t h_ = 0xCBF29CE484222325ull;
};

inline void PutBytes(Bytes* out, const void* data, size_t size) {
  const size_t at = out->size();
  out->resize(at + size);
  if (size > 0) std::memcpy(out->data() + at, data, size);
}
template <class T>
void Put(Bytes* out, const T& v) {
  PutBytes(out, &v, sizeof v);
}

// Reads fixed-size fields off a stretch of bytes; a read past its end fails and reads nothing.
class Reader {
 public:
  Reader(const Bytes& bytes, size_t begin, size_t end) : bytes_(bytes), at_(begin), end_(end) {}
  template <class T>
  bool Read(T* out) {
    return Take(out, sizeof *out);
  }
  bool Take(void* out, size_t n) {
    if (n > end_ - at_) return false;
    if (n > 0) std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  size_t left() const { return end_ - at_; }
  bool done() const { return at_ == end_; }

 private:
  const Bytes& bytes_;
  size_t at_;
  size_t end_;
};

// A kept file's bytes: Begin writes the header, the caller its body, Seal the checksum.
void Begin(Bytes* out, const Magic& magic, uint32_t format, uint64_t key);
void Seal(Bytes* out);

enum class Outcome { Loaded, Missing, Stale, Damaged };

struct Opened {
  Outcome outcome = Outcome::Missing;
  size_t bodyBegin = 0;  // where the body lies in the bytes, when Loaded
  size_t bodyEnd = 0;
  std::string why;  // what is wrong with a damaged file, as "it is not a navmesh file"
};
// Checks the header and the checksum. A file of another format or key is Stale; `what` names
// the kind of file in the reason a damaged one gives.
Opened Open(const Bytes& bytes, const Magic& magic, uint32_t format, uint64_t key, std::string_view what);

struct FileBytes {
  Outcome outcome = Outcome::Missing;  // Missing, Damaged (it cannot be read) or Loaded
  Bytes bytes;
  std::string why;
};
FileBytes ReadFile(const std::filesystem::path& file);
// Writes through a temporary file renamed into place, so a crash leaves the old file or none.
// Makes the folder if need be. False, and *error filled, when the file cannot be written.
bool WriteFile(const std::filesystem::path& file, const Bytes& bytes, std::string* error);

}  // namespace engine::kept
