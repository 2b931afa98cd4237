#pragma once
// A VFS over the default one for the engine's tests, to make faults that a
// real disk gives only now and then: a WAL index that cannot be mapped by
// anyone but SQLite itself, and a full disk under a part of the tree.
// Installed as the default VFS, it serves the files opened after that;
// uninstall() gives the default back (files still open keep working).

#include <QByteArray>

#include <sqlite3.h>

#include <cstring>

struct ShimVfs
{
    // Refuse to map the first region of a WAL index a second time: SQLite
    // maps it once per file and keeps the place, so only an outside reader
    // of the index is refused.
    static inline bool refuseRemap = false;
    static inline int refused = 0;
    // Writes to files whose path contains this text fail as on a full disk.
    static inline QByteArray fullUnder;
    // Writes to files whose path contains this text fail with an I/O error,
    // as the journal or shared-memory file of a full disk does.
    static inline QByteArray ioErrorUnder;
    // Reads begun on files opened through the shim: each takes one of the
    // WAL index's read marks, shared.
    static inline int readsBegun = 0;

    static void install()
    {
        if (installed)
            return;
        inner = sqlite3_vfs_find(nullptr);
        vfs = *inner;
        vfs.zName = "shim";
        vfs.szOsFile = int(sizeof(File)) + inner->szOsFile;
        vfs.xOpen = &open;
        fillMethods();
        sqlite3_vfs_register(&vfs, 1);
        installed = true;
    }
    static void uninstall()
    {
        if (!installed)
            return;
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(inner, 1);
        installed = false;
        refuseRemap = false;
        fullUnder.clear();
        ioErrorUnder.clear();
    }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *real;
        int maps;
        char path[512];
    };
    static inline sqlite3_vfs *inner = nullptr;
    static inline bool installed = false;
    static inline sqlite3_io_methods methods{};
    static inline sqlite3_vfs vfs{};

    static File *self(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static sqlite3_file *real(sqlite3_file *f) { return self(f)->real; }
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
    {
        File *file = self(f);
        file->real = reinterpret_cast<sqlite3_file *>(file + 1);
        file->maps = 0;
        file->path[0] = 0;
        if (name)
            std::strncpy(file->path, name, sizeof file->path - 1);
        file->path[sizeof file->path - 1] = 0;
        const int rc = inner->xOpen(inner, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &methods : nullptr;
        return rc;
    }
    static int write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
    {
        if (!fullUnder.isEmpty() && std::strstr(self(f)->path, fullUnder.constData()))
            return SQLITE_FULL;
        if (!ioErrorUnder.isEmpty() && std::strstr(self(f)->path, ioErrorUnder.constData()))
            return SQLITE_IOERR_WRITE;
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    }
    static int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
    {
        File *file = self(f);
        if (region == 0 && file->maps++ > 0 && refuseRemap) {
            ++refused;
            *out = nullptr;
            return SQLITE_IOERR_SHMMAP;
        }
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static void fillMethods()
    {
        methods.iVersion = 3;
        methods.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
        methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
        methods.xWrite = &write;
        methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
        methods.xSync = [](sqlite3_file *f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
        methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); };
        methods.xLock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods.xUnlock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
        methods.xFileControl = [](sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        methods.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        methods.xShmMap = &shmMap;
        methods.xShmLock = [](sqlite3_file *f, int o, int n, int fl) {
            const int rc = real(f)->pMethods->xShmLock(real(f), o, n, fl);
            constexpr int firstReadMark = 3, readMarks = SQLITE_SHM_NLOCK - firstReadMark;
            if (rc == SQLITE_OK && fl == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED) && o >= firstReadMark &&
                o < firstReadMark + readMarks)
                ++readsBegun;
            return rc;
        };
        methods.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods.xShmUnmap = [](sqlite3_file *f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
        methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
    }
};

// Installed for a scope (a test), given back at its end however it ends.
struct ShimVfsScope
{
    ShimVfsScope() { ShimVfs::install(); }
    ~ShimVfsScope() { ShimVfs::uninstall(); }
    ShimVfsScope(const ShimVfsScope &) = delete;
    ShimVfsScope &operator=(const ShimVfsScope &) = delete;
};
