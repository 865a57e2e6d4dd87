/*
 * Decides whether a path reaches a file that only root or this process's user can change.
 * checkTrustedFile keeps a queue of names still to walk. It starts with the path's names, preceded
 * by the current folder's names when the path is relative, and moves from `/` one name at a time.
 * Each folder is checked with lstat and folderProblem, and each symbolic link's target names are
 * spliced into the front of the queue. The last name goes to checkOpenedFile, which opens it
 * without following links and compares device and inode with what lstat saw. The result is trusted
 * with the walked path, or missing or untrusted with a reason.
 */
#include "automation/trusted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

namespace velmora::automation {
namespace {

// As many symbolic links as the system follows for one path.
constexpr int kMaxLinks = 40;

// Failure results carry no path; only the trusted result built in checkOpenedFile does.
TrustedFile missing(std::string reason) { return {TrustedFile::State::missing, {}, std::move(reason)}; }
TrustedFile untrusted(std::string reason) { return {TrustedFile::State::untrusted, {}, std::move(reason)}; }

// An empty string means no problem: the owner is root or the effective user.
std::string ownerProblem(const struct stat& entry, const std::string& path) {
  if (entry.st_uid == 0 || entry.st_uid == ::geteuid()) return {};
  return path + " belongs to user " + std::to_string(entry.st_uid) + ", neither root nor this process's user";
}

// A folder writable by group or others passes only with the sticky bit: mode 01777 passes, while
// 0775 and 0770 are refused.
std::string folderProblem(const struct stat& folder, const std::string& path) {
  if (std::string owner = ownerProblem(folder, path); !owner.empty()) return owner;
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0) {
    return path + " is a folder writable by its group or others without the sticky bit";
  }
  return {};
}

// The type is checked first, so a FIFO, device or folder is refused before owner and mode are
// looked at.
std::string fileProblem(const struct stat& file, const std::string& path) {
  if (!S_ISREG(file.st_mode)) return path + " is not a regular file";
  if (std::string owner = ownerProblem(file, path); !owner.empty()) return owner;
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) return path + " is writable by its group or others";
  return {};
}

std::string errorText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Pushes the names of `path` in front of `names`, in order.
void pushNamesInFront(const std::string& path, std::deque<std::string>& names) {
  std::deque<std::string> front;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) front.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  names.insert(names.begin(), front.begin(), front.end());
}

// "/a/b" gives "/a", and "/a" gives "/" because its only slash is at position 0.
std::string parentOf(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// The file at `path` (no symbolic link, its folders trusted) checked on a
// descriptor of its own: the same file that `entry` described.
TrustedFile checkOpenedFile(const std::string& path, const struct stat& entry) {
  // The lstat result is judged before anything is opened, so a FIFO or device is refused without
  // opening it.
  if (std::string problem = fileProblem(entry, path); !problem.empty()) return untrusted(problem);
  // Non-blocking: what is opened may have become a FIFO since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return missing(path + " does not exist");
    return untrusted(errorText("cannot open", path));
  }
  struct stat opened {};
  const bool known = ::fstat(fd, &opened) == 0;
  ::close(fd);
  if (!known) return untrusted(errorText("cannot inspect", path));
  // A different device or inode means the name was replaced between lstat and open. The fstat
  // result is then checked again, because owner or mode may also have changed.
  if (opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino) {
    return untrusted(path + " changed while it was checked");
  }
  if (std::string problem = fileProblem(opened, path); !problem.empty()) return untrusted(problem);
  return {TrustedFile::State::trusted, path, {}};
}

}  // namespace

TrustedFile checkTrustedFile(const std::string& path, FinalLink finalLink) {
  if (path.empty()) return missing("the path is empty");
  std::deque<std::string> names;
  pushNamesInFront(path, names);
  if (path.front() != '/') {
    char current[PATH_MAX];  // has no symbolic links
    // getcwd fails on a buffer too small for the current folder, which is reported as untrusted.
    if (::getcwd(current, sizeof current) == nullptr) return untrusted(errorText("cannot tell the folder of", path));
    pushNamesInFront(current, names);
  }

  std::string here = "/";
  struct stat entry {};
  // Every walk starts at `/`, so it is checked first.
  if (::stat("/", &entry) != 0) return untrusted(errorText("cannot inspect", "/"));
  if (std::string problem = folderProblem(entry, "/"); !problem.empty()) return untrusted(problem);

  // Counts links over the whole walk, not per name, so a chain or loop of links ends after 40.
  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // Because `here` is only ever set to a checked folder or to `/`, never to a link, its
      // textual parent is the real parent.
      here = parentOf(here);  // already checked on the way down
      continue;
    }
    const std::string next = (here == "/" ? "" : here) + "/" + name;
    // A link's target may push more names, so "last" means only that none remain right now.
    const bool last = names.empty();
    if (::lstat(next.c_str(), &entry) != 0) {
      if (errno == ENOENT) return missing(next + " does not exist");
      return untrusted(errorText("cannot inspect", next));
    }
    if (S_ISLNK(entry.st_mode)) {
      // The link lives in `here`, a trusted folder; its target is checked
      // as the walk goes on.
      if (last && finalLink == FinalLink::refuse) return untrusted(next + " is a symbolic link");
      if (++links > kMaxLinks) return untrusted(path + " goes through too many symbolic links");
      char target[PATH_MAX];
      const ssize_t length = ::readlink(next.c_str(), target, sizeof target);
      // readlink adds no terminating null and truncates silently, so a length that fills the
      // buffer is treated as unreadable.
      if (length < 0 || length >= static_cast<ssize_t>(sizeof target)) {
        return untrusted(errorText("cannot read the symbolic link", next));
      }
      const std::string text(target, static_cast<std::size_t>(length));
      pushNamesInFront(text, names);
      // A relative target resolves from `here`, the link's own folder. For example, /etc/a
      // pointing to b/c continues with b and c from /etc, while an absolute target restarts at the
      // already checked `/`.
      if (!text.empty() && text.front() == '/') here = "/";
      continue;
    }
    if (last) return checkOpenedFile(next, entry);
    // A non-folder met mid-path is reported as missing, as the system would fail to look inside
    // it.
    if (!S_ISDIR(entry.st_mode)) return missing(next + " is not a folder");
    if (std::string problem = folderProblem(entry, next); !problem.empty()) return untrusted(problem);
    here = next;
  }
  // Reached when no regular name ends the walk, as for "/" or a path ending in "." or "..".
  return untrusted(path + " is not a regular file");  // it names a folder
}

}  // namespace velmora::automation
