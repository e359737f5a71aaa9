#include "engine/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {
namespace fs = std::filesystem;

namespace {
// "process 1234 (dogwatch)" from what the holder wrote into the lock file.
std::string Holder(int fd) {
  char buffer[32] = {};
  const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i) pid += buffer[i];
  if (pid.empty()) return "another process";
  std::string text = "process " + pid;
  std::ifstream comm("/proc/" + pid + "/comm");
  std::string name;
  if (comm && std::getline(comm, name) && !name.empty()) text += " (" + name + ")";
  return text;
}
}  // namespace

fs::path ProfileLock::LockFileOf(const fs::path& storeFile) { return storeFile.string() + ".lock"; }

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const fs::path& storeFile, std::string* error) {
  const fs::path lockFile = LockFileOf(storeFile);
  bool created = true;
  int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd < 0) {
    *error = "its lock file \"" + lockFile.string() + "\" could not be opened (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      *error = "it is in use by another game, " + Holder(fd) + "; close that one first";
    } else {
      *error = "its lock file \"" + lockFile.string() + "\" could not be locked (" + std::strerror(code) + ")";
    }
    close(fd);  // never removed here: the file is the other game's lock now
    return nullptr;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Only a courtesy for the message above: the lock holds whether or not this lands.
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd, lockFile, created));
}

void ProfileLock::ReleaseAndTidy(std::unique_ptr<ProfileLock> lock) {
  if (!lock) return;
  // Removed while still held, so no other game can have taken it in between.
  if (lock->created_) unlink(lock->file_.c_str());
}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
