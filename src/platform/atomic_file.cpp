#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

#include "platform/folder_upkeep.h"
#include "platform/platform_texts.h"
#include "platform/text_pair.h"
#include "platform/unique_fd.h"

namespace rz47 {
namespace {

using platform_texts::kCannotWrite;

constexpr TextPair kNotRegularFile{"это не обычный файл", "not a regular file"};
constexpr TextPair kForeignLink{
    "символическая ссылка другой учётной записи в общей папке не используется",
    "a symbolic link of another account in a shared folder is not followed"};

constexpr int kTempNameAttempts = 100;
constexpr int kMaxLinksFollowed = 40;  // the kernel's own limit (ELOOP past it)
constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kRandomHexDigits = 16;
// A temporary name adds the dot, the infix and the digits; a long target name is
// cut so that its temporary name still fits the file systems' 255 bytes.
constexpr std::size_t kMaxNameInTempName = 255 - 1 - kTempInfix.size() - kRandomHexDigits;
// A replacement being written touches its file all the time: one not modified for
// a day belongs to a run that was killed.
constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;

// The pending temporary files, where a signal handler can reach them: static storage
// is the only kind it may touch. Constant-initialized, so no guard runs in the
// handler. A slot is Free, Claimed (its path being copied in), Listed, or Taken by a
// handler that removed the file (then never reused: the program is ending).
enum SlotState : int { kFree, kClaimed, kListed, kTaken };
constexpr int kPendingSlots = 16;
struct PendingSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

PendingSlot* PendingSlots() {
  // constinit: a guarded first use could be interrupted by the handler, which would
  // then re-enter the initialization and abort the program.
  constinit static PendingSlot slots[kPendingSlots];
  return slots;
}

int ListPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  PendingSlot* slots = PendingSlots();
  for (int i = 0; i < kPendingSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kClaimed)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kListed, std::memory_order_release);
    return i;
  }
  return -1;
}

void UnlistPending(int slot) {
  if (slot < 0) return;
  int expected = kListed;
  PendingSlots()[slot].state.compare_exchange_strong(expected, kFree);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomHex() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    // Only a system too early in its boot to have gathered entropy gets here.
    std::random_device device;
    bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  char digits[kRandomHexDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(bits));
  return digits;
}

// Creates a fresh temporary file beside the target, private from its first moment;
// -1 with errno set on failure. A name taken already (by chance, or planted) is
// passed over for another random one. The name is listed for the signal handler
// before the file exists, so no moment has the file without the listing; `slot`
// receives the listing (-1 when none).
int CreateTemporary(const std::string& folder, const std::string& name, std::string& tempPath, int& slot) {
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    tempPath = folder + "/." + name.substr(0, kMaxNameInTempName) + std::string(kTempInfix) + RandomHex();
    slot = ListPending(tempPath);
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    const int error = errno;
    UnlistPending(std::exchange(slot, -1));
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

// The process's umask, read without changing it: umask() can only be read by
// setting it, and another thread creating a file meanwhile would get the wrong mode.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

bool AllHex(std::string_view text) {
  return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool MayFollowLink(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned writer) {
  const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
  return !shared || linkOwner == writer || linkOwner == folderOwner;
}

bool IsReplacementTemporaryName(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return false;
  const std::size_t infix = name.rfind(kTempInfix);
  if (infix == std::string_view::npos || infix < 2) return false;
  const std::string_view tail = name.substr(infix + kTempInfix.size());
  if (tail.size() == kRandomHexDigits && AllHex(tail)) return true;
  // Earlier versions: the process id and a counter.
  const std::size_t dash = tail.find('-');
  return dash != std::string_view::npos && AllDigits(tail.substr(0, dash)) && AllDigits(tail.substr(dash + 1));
}

void RemovePendingTemporaryFiles() noexcept {
  PendingSlot* slots = PendingSlots();
  for (int i = 0; i < kPendingSlots; ++i) {
    int expected = kListed;
    if (slots[i].state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) {
      ::unlink(slots[i].path);
    }
  }
}

FileResult WriteFileAtomically(const std::string& path, std::string_view contents, int lang) {
  return WriteFileAtomically(path, [contents](const PieceWriter& write) { return write(contents); }, lang);
}

FileResult WriteFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                               int lang) {
  FileReplacement file(path);
  if (!file.Ok()) return FileResult::Fail(file.Message(lang));
  const PieceWriter write = [&file](std::string_view piece) { return file.Write(piece); };
  if (!produce(write)) {
    if (file.ErrorNumber() == 0) return FileResult::Fail(FileErrorMessage(kCannotWrite, lang, path, EIO));
    return FileResult::Fail(file.Message(lang));
  }
  if (!file.Commit()) return FileResult::Fail(file.Message(lang));
  return FileResult::Ok();
}

FileReplacement::FileReplacement(const std::string& target) : named_(target), target_(target) {
  if (!ResolveTarget()) return;
  folder_ = FolderOf(target_);
  const std::string name = NameOf(target_);
  if (name.empty()) {
    error_ = EISDIR;
    return;
  }
  // What killed runs left behind: temporary files of ours untouched for a day.
  RemoveOwnStaleFiles(folder_, IsReplacementTemporaryName, kStaleAfterSeconds);
  fd_ = CreateTemporary(folder_, name, tempPath_, pendingSlot_);
  if (fd_ < 0) {
    error_ = errno;
    tempPath_.clear();
  }
}

// Follows symbolic links to the file that is replaced, and refuses what must not be
// replaced. The links are read one by one rather than by realpath(), which would
// follow a link the kernel's rule forbids. Links among the folders above are left
// to the kernel, which applies the same rule to them as it opens the path.
bool FileReplacement::ResolveTarget() {
  for (int followed = 0;; ++followed) {
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) {
      // Nothing there yet (or a folder on the way is missing, which creating the
      // temporary file reports).
      return true;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (!S_ISLNK(st.st_mode)) {
      refusal_ = Refusal::NotRegularFile;
      return Fail(EINVAL);
    }
    if (followed == kMaxLinksFollowed) return Fail(ELOOP);
    const std::string folder = FolderOf(target_);
    struct stat folderSt {};
    if (::stat(folder.c_str(), &folderSt) != 0) return Fail(errno);
    if (!MayFollowLink(folderSt.st_mode, folderSt.st_uid, st.st_uid, ::geteuid())) {
      refusal_ = Refusal::ForeignLinkInSharedFolder;
      return Fail(EACCES);
    }
    char points[PATH_MAX];
    const ssize_t length = ::readlink(target_.c_str(), points, sizeof points);
    if (length < 0) return Fail(errno);
    if (static_cast<std::size_t>(length) >= sizeof points) return Fail(ENAMETOOLONG);
    const std::string next(points, static_cast<std::size_t>(length));
    target_ = next.starts_with('/') ? next : (folder == "/" ? "/" : folder + "/") + next;
  }
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  UnlistPending(pendingSlot_);
}

std::string FileReplacement::Error() const { return Reason(1); }

std::string FileReplacement::Reason(int lang) const {
  switch (refusal_) {
    case Refusal::NotRegularFile: return std::string(PickUtf8(kNotRegularFile, lang));
    case Refusal::ForeignLinkInSharedFolder: return std::string(PickUtf8(kForeignLink, lang));
    case Refusal::None: break;
  }
  return SystemErrorText(error_, lang);
}

std::string FileReplacement::Message(int lang) const {
  return std::string(PickUtf8(kCannotWrite, lang)) + named_ + ": " + Reason(lang);
}

bool FileReplacement::Fail(int error) {
  error_ = error;
  return false;
}

bool FileReplacement::Write(std::string_view piece) {
  if (fd_ < 0) return Fail(error_ != 0 ? error_ : EBADF);
  return WriteAll(fd_, piece) || Fail(errno);
}

bool FileReplacement::Commit() {
  if (fd_ < 0 || committed_) return Fail(error_ != 0 ? error_ : EBADF);
  // A writer that went by the name wrote the same file; should it have put another
  // one there, that one is what gets flushed and renamed.
  struct stat held {}, named {};
  if (::fstat(fd_, &held) != 0) return Fail(errno);
  if (::lstat(tempPath_.c_str(), &named) != 0) return Fail(errno);
  if (!S_ISREG(named.st_mode)) return Fail(EINVAL);
  if (held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
    const int reopened = ::open(tempPath_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (reopened < 0) return Fail(errno);
    ::close(std::exchange(fd_, reopened));
  }
  // Only now may the file be as readable as the one it replaces. Best effort: a
  // file system without permissions (a FAT memory stick) refuses, and the save must
  // still go through.
  struct stat old {};
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 0777) : (0666 & ~CurrentUmask());
  (void)::fchmod(fd_, mode);
  // The data must be on the disk before the name points at it; a full disk or an
  // I/O error may only show here or at the close.
  if (::fsync(fd_) != 0) return Fail(errno);
  if (::close(std::exchange(fd_, -1)) != 0) return Fail(errno);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return Fail(errno);
  committed_ = true;
  UnlistPending(std::exchange(pendingSlot_, -1));
  SyncFolder(folder_);
  return true;
}

}  // namespace rz47
