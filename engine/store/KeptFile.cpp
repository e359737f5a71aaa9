/*
 * Builds and checks the bytes of kept files, and moves them to and from disk. A writer calls
 * Begin, appends its body, calls Seal last and passes the result to WriteFile. Coming back,
 * ReadFile only fetches raw bytes; Open then judges them and gives the bounds of the body between
 * header and checksum.
 */
#include "engine/store/KeptFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::kept {

void ContentHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    Mix(w);
    p += 8;
    size -= 8;
  }
  uint64_t tail = 0;
  if (size > 0) std::memcpy(&tail, p, size);
  // The tail is at most 7 bytes, so on a little-endian machine the top byte is free for its
  // length, and 3 bytes differ from the same 3 plus a zero. It is mixed in even when empty, so
  // splitting data over two calls generally changes the hash.
  Mix(tail ^ (static_cast<uint64_t>(size) << 56));
}

void ContentHash::Mix(uint64_t w) {
  h_ ^= w;
  h_ *= 0x9E3779B97F4A7C15ull;
  h_ ^= h_ >> 29;
}

void Begin(Bytes* out, const Magic& magic, uint32_t format, uint64_t key) {
  PutBytes(out, magic, sizeof magic);
  Put(out, format);
  Put(out, key);
}

void Seal(Bytes* out) {
  ContentHash check;
  check.Add(out->data(), out->size());
  Put(out, check.value());
}

Opened Open(const Bytes& bytes, const Magic& magic, uint32_t format, uint64_t key, std::string_view what) {
  Opened out;
  auto damaged = [&](std::string why) {
    out.outcome = Outcome::Damaged;
    out.why = std::move(why);
    return out;
  };
  constexpr size_t kHeader = sizeof(Magic) + sizeof(uint32_t) + sizeof(uint64_t);
  // The header takes 8 + 4 + 8 = 20 bytes and the checksum 8, so 28 is the least, with an empty
  // body. The subtraction and reads below rely on it.
  if (bytes.size() < kHeader + sizeof(uint64_t)) return damaged("it is too short");
  const size_t body = bytes.size() - sizeof(uint64_t);
  if (std::memcmp(bytes.data(), magic, sizeof(Magic)) != 0) return damaged("it is not a " + std::string(what) + " file");
  uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  ContentHash check;
  check.Add(bytes.data(), body);
  if (check.value() != stored) return damaged("its checksum does not match");
  Reader r(bytes, sizeof(Magic), kHeader);
  uint32_t fileFormat = 0;
  uint64_t fileKey = 0;
  r.Read(&fileFormat);
  r.Read(&fileKey);
  // Compared only once the checksum holds, so a corrupted key counts as Damaged, not Stale.
  if (fileFormat != format || fileKey != key) {
    out.outcome = Outcome::Stale;
    return out;
  }
  out.outcome = Outcome::Loaded;
  out.bodyBegin = kHeader;
  out.bodyEnd = body;
  return out;
}

FileBytes ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  FileBytes out;
  out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return {Outcome::Damaged, {}, "it cannot be read"};
  out.outcome = Outcome::Loaded;
  return out;
}

bool WriteFile(const std::filesystem::path& file, const Bytes& bytes, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a failed write of buffered bytes shows before the rename
    // replaces the old file.
    if (!out) {
      *error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    *error = "cannot move " + temp.string() + " into place: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine::kept
