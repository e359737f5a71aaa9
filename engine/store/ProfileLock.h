// One game per profile: an advisory lock on "<profile>.lock" beside the store file, held for as
// long as the store is open.
//
// flock rather than SQLite's own locking: SQLite holds its locks only while a statement runs, so
// two games could still interleave their reads and writes, and its exclusive locking mode would
// also shut out tools that only want to look at the file. The kernel drops a flock when the
// process dies, however it dies, so a killed game never leaves a stale lock behind. The file
// holds the holder's process id, so a second game can say who has the profile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ProfileLock {
 public:
  // Takes the lock for `storeFile` without waiting. Nullptr with one sentence in *error when
  // another process holds it (naming the profile and that process) or the lock file cannot be
  // made.
  static std::unique_ptr<ProfileLock> Acquire(const std::filesystem::path& storeFile, std::string* error);

  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  static std::filesystem::path LockFileOf(const std::filesystem::path& storeFile);

  // Lets go of the lock and, when this lock made the lock file, removes it again: a file the
  // game refuses to use is left without a trace of it beside.
  static void ReleaseAndTidy(std::unique_ptr<ProfileLock> lock);

 private:
  ProfileLock(int fd, std::filesystem::path file, bool created) : fd_(fd), file_(std::move(file)), created_(created) {}
  int fd_ = -1;
  std::filesystem::path file_;
  bool created_ = false;
};

}  // namespace engine
