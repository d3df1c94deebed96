#pragma once
// The backups of writes in place: the old contents of a file that is written where it stands, kept beside it as
// "<name>.dovopack-backup" until the new ones are on disk, and put back when such a write was cut off.
#include <sys/stat.h>

#include <string>

#include "walk.hpp"

namespace dovo::win::detail {

// The backup of one write in place, while the write goes on.
class InPlaceBackup {
public:
    // The backup of the file open as `fd` (status `st`) at the place: made, synced and named, readable by those who
    // may read the file. No backup (Made() false) where the folder takes none, the name leaves no room for it or the
    // old contents are larger than a backup keeps.
    InPlaceBackup(const FilePlace& place, int fd, const struct stat& st);
    ~InPlaceBackup();
    InPlaceBackup(const InPlaceBackup&) = delete;
    InPlaceBackup& operator=(const InPlaceBackup&) = delete;

    bool Made() const { return fd_ >= 0; }
    // The old contents back into the file open as `fd`, synced. False when they cannot be.
    bool PutBack(int fd) const;
    // The write is whole: the backup goes.
    void Remove();

private:
    const FilePlace& place_;
    int fd_ = -1;
    struct stat st_ {};      // the backup's own status, so that only the backup made here is removed
    off_t header_size_ = 0;  // where the old contents start
    off_t length_ = 0;       // how long they are
};

}  // namespace dovo::win::detail
