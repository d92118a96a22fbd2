/*
 * Puts a layer between SQLite and the system's file access that can act as a full or read-only
 * disk. A database opened under the name that Name returns gets files whose methods pass each call
 * to the real file behind them, except that writes and truncations first ask Refusal. Register
 * must have found the system's VFS before any of the forwarders run, which Name sees to by
 * registering on its first call.
 */
#include "engine/data/faulty_files.h"

#include <sqlite3.h>

#include "engine/core/faults.h"

namespace velmora::FaultyFiles {
namespace {

constexpr const char* kName = "velmora-faults";

// The system's file lies in the same block, just after this.
struct File {
  // Must stay the first member: SQLite knows the file only by a pointer to this base, and Real
  // casts that pointer back to File.
  sqlite3_file base;
  sqlite3_file* real;
};

// Set by Register before the layer is made known to SQLite, so the functions below use it without
// a check.
sqlite3_vfs* system = nullptr;

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// What a write meets: SQLite reports it as a full disk, or a store that is read-only.
int Refusal() {
  // Asked anew at each write, so a change of the fault also reaches files that are already open.
  switch (Faults::DiskNow()) {
    case Faults::Disk::Sound: return SQLITE_OK;
    case Faults::Disk::Full: return SQLITE_FULL;
    case Faults::Disk::ReadOnly: return SQLITE_READONLY;
  }
  return SQLITE_OK;
}

// Closes the real file alone and frees nothing, as the block that holds both belongs to SQLite.
int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* bytes, int count, sqlite3_int64 at) {
  return Real(file)->pMethods->xRead(Real(file), bytes, count, at);
}
int Write(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 at) {
  // SQLITE_OK is 0, so a sound disk falls through. A refusal returns before the real file is
  // touched, and no part of the write lands.
  if (const int refused = Refusal()) return refused;
  return Real(file)->pMethods->xWrite(Real(file), bytes, count, at);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  // Shrinking a file is a change too, so even a full disk refuses it here.
  if (const int refused = Refusal()) return refused;
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
// Not refused in any state of the disk: what was written before the fault set in can still be
// flushed.
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* held) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), held);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
  return Real(file)->pMethods->xFileControl(Real(file), operation, argument);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
// The shared-memory calls serve SQLite's write-ahead log and go straight through, without asking
// Refusal.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, mapped);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int remove) { return Real(file)->pMethods->xShmUnmap(Real(file), remove); }
int Fetch(sqlite3_file* file, sqlite3_int64 at, int count, void** bytes) {
  return Real(file)->pMethods->xFetch(Real(file), at, count, bytes);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 at, void* bytes) {
  return Real(file)->pMethods->xUnfetch(Real(file), at, bytes);
}

// The entries go by position and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared-memory and fetch entries are there, so the forwarders count on the system's
// files having them as well.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

// The layer's own VFS argument is ignored, and the system's open gets its own VFS instead. The
// name goes on as the same pointer, since SQLite may keep more data behind a sqlite3_filename than
// the text itself.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* faulty = reinterpret_cast<File*>(file);
  // Cleared first, so that a failed opening does not leave SQLite with a stray pointer to call
  // through.
  faulty->base.pMethods = nullptr;
  // One whole File further on, in the space that szOsFile reserves for the system's file.
  faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
  // As the system does with a file that its owner may not write: it is opened for reading, and SQLite then refuses
  // every change.
  if (Faults::DiskNow() == Faults::Disk::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
    // Read-only excludes the other two flags, so they are cleared before it is set: 0x106 (main
    // database, create, read and write) becomes 0x101. Without the create flag a missing database
    // is not made. Journals and other files keep their flags.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int opened = system->xOpen(system, name, faulty->real, flags, outFlags);
  // SQLite closes a file whose opening failed only if its methods are set.
  if (faulty->real->pMethods) faulty->base.pMethods = &kMethods;
  return opened;
}

// Deleting does not ask Refusal, so files can be removed while writes are refused.
int Delete(sqlite3_vfs*, const char* name, int sync) { return system->xDelete(system, name, sync); }
// Answers for the real disk, so a simulated read-only state does not show here.
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
  return system->xAccess(system, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return system->xFullPathname(system, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return system->xDlOpen(system, name); }
void DlError(sqlite3_vfs*, int size, char* message) { system->xDlError(system, size, message); }
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))() { return system->xDlSym(system, library, symbol); }
void DlClose(sqlite3_vfs*, void* library) { system->xDlClose(system, library); }
int Randomness(sqlite3_vfs*, int size, char* out) { return system->xRandomness(system, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return system->xSleep(system, microseconds); }
int CurrentTime(sqlite3_vfs*, double* now) { return system->xCurrentTime(system, now); }
int LastError(sqlite3_vfs*, int size, char* message) {
  // The system's VFS may leave this entry null, and 0 then stands for no error code.
  return system->xGetLastError ? system->xGetLastError(system, size, message) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return system->xCurrentTimeInt64(system, now); }

sqlite3_vfs* Register() {
  // Null asks for the default VFS. This must come before the layer below, which takes its sizes
  // from it.
  system = sqlite3_vfs_find(nullptr);
  // Static because SQLite keeps the pointer and does not copy the struct. SQLite allocates
  // szOsFile bytes for each file, so the sum must cover both parts: with a File of 16 bytes and a
  // system file of 120 it is 136. Version 2 is what makes SQLite look at xCurrentTimeInt64.
  static sqlite3_vfs layer = {
      .iVersion = 2,
      .szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile,
      .mxPathname = system->mxPathname,
      .zName = kName,
      .xOpen = Open,
      .xDelete = Delete,
      .xAccess = Access,
      .xFullPathname = FullPathname,
      .xDlOpen = DlOpen,
      .xDlError = DlError,
      .xDlSym = DlSym,
      .xDlClose = DlClose,
      .xRandomness = Randomness,
      .xSleep = Sleep,
      .xCurrentTime = CurrentTime,
      .xGetLastError = LastError,
      .xCurrentTimeInt64 = CurrentTimeInt64,
  };
  // Not the default, so databases opened without this name keep using the system's VFS directly.
  sqlite3_vfs_register(&layer, /*makeDflt=*/0);
  return &layer;
}

}  // namespace

const char* Name() {
  // The static's initializer runs once, even when several threads make the first call together,
  // and the name is returned only after the layer is registered.
  [[maybe_unused]] static const sqlite3_vfs* kRegistered = Register();
  return kName;
}

}  // namespace velmora::FaultyFiles
