#include "platform/core/FilePlace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

Placed Failure(int err, std::string* error)
{
    if (err == EEXIST || err == ENOTEMPTY)
        return Placed::NameTaken;
    if (error)
        *error = std::strerror(err);
    return Placed::Failed;
}

// The file system (or the kernel) knows no RENAME_NOREPLACE.
bool NoReplaceUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// The file system makes no hard links.
bool LinksUnsupported(int err)
{
    return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

}  // namespace

PathKind KindOfPath(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return PathKind::Regular;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (S_ISLNK(st.st_mode))
        return PathKind::SymbolicLink;
    return PathKind::Other;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Placed PlaceWithoutReplacing(const std::string& from, const std::string& to, std::string* error)
{
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    if (!NoReplaceUnsupported(errno))
        return Failure(errno, error);
#endif
    // A second name for the file fails when the name is taken; then the
    // first name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return Placed::Done;
    }
    if (!LinksUnsupported(errno))
        return Failure(errno, error);
    // No links on this file system (FAT, some network shares).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return Placed::NameTaken;
    if (errno != ENOENT)
        return Failure(errno, error);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Failure(errno, error);
    return Placed::Done;
}

}  // namespace platform
