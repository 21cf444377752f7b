// CStreamHolder: holds one stream and offers the stream operations in its
// own table, shifted by one slot (46 slots). Its first Open makes an
// IXStream when its owner has attached no stream. Operations that go to
// the held stream answer 0 (or null, or nothing) when there is none.
//
// Classes that derive from the holder and add members override slot 0 so
// that it destroys the whole object.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "foundation/stream.h"

namespace vl {

class CStreamHolder {
 public:
  CStreamHolder() = default;
  ~CStreamHolder();
  CStreamHolder(const CStreamHolder&) = delete;
  CStreamHolder& operator=(const CStreamHolder&) = delete;

  virtual void* DeletingDestructor(uint32_t flags);                                     // 0
  virtual BOOL Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                    DWORD* created);                                                    // 1
  virtual void Close();                                                                 // 2
  virtual BOOL Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags);       // 3
  virtual BOOL Write(const void* bytes, DWORD count, DWORD* written);                   // 4
  virtual BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written);  // 5
  virtual BOOL Read(void* bytes, DWORD count, DWORD* read);                             // 6
  virtual BOOL ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read);         // 7
  virtual BOOL Seek(int64_t distance, DWORD origin);                                    // 8
  virtual uint64_t GetSize();                                                           // 9: all ones without stream
  virtual uint64_t SeekToEnd();                                                         // 10: all ones without stream
  virtual BOOL Flush();                                                                 // 11
  virtual BOOL Truncate(int64_t position, DWORD fromEnd);                               // 12
  virtual BOOL Extend(int64_t count);                                                   // 13
  virtual BOOL PrintfW(const char16_t* format, ...);                                    // 14: through slot 16
  virtual BOOL PrintfA(const char* format, ...);                                        // 15: through slot 17
  virtual BOOL VPrintfW(const char16_t* format, va_list args);                          // 16
  virtual BOOL VPrintfA(const char* format, va_list args);                              // 17
  virtual BOOL ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags);  // 18
  virtual BOOL ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags);    // 19
  // 20: copies through this holder's Read and Seek and the destination's
  // Write in 64 KiB pieces; negative count: the rest. An explicit count the
  // source cannot supply answers 0; a count of 0 answers 1.
  virtual BOOL CopyTo(CStreamHolder* destination, int64_t count);
  virtual BOOL LockRange(int64_t offset, int64_t count);                                // 21
  virtual BOOL UnlockRange(int64_t offset, int64_t count);                              // 22
  virtual BOOL LockRangeSilent(int64_t offset, int64_t count);                          // 23
  virtual BOOL UnlockRangeSilent(int64_t offset, int64_t count);                        // 24
  virtual const char16_t* GetPath();                                                    // 25
  virtual uint64_t GetPosition();                                                       // 26
  virtual BOOL IsOpen();                                                                // 27
  virtual CXError* GetError();                                                          // 28
  virtual void ReleaseStream();                                                         // 29
  virtual IStream* CreateStream();                                                      // 30: a new IXStream, not kept
  virtual CXError* GetErrorObject();                                                    // 31
  virtual BOOL ReadLineDefault(char16_t* line, DWORD capacity, DWORD* truncated);       // 32: ReadLineW, flags 0
  virtual DWORD GetAccess();                                                            // 33
  virtual void Reserved34() {}
  virtual void Reserved35() {}
  virtual void Reserved36() {}
  virtual void Reserved37() {}
  virtual void Reserved38() {}
  virtual void Reserved39() {}
  virtual void Reserved40() {}
  virtual void Reserved41() {}
  virtual void Reserved42() {}
  virtual void Reserved43() {}
  virtual void Reserved44() {}
  virtual void Reserved45() {}

  // Not slots: the owner attaches a stream (the old one is released, the
  // new one gains a reference) and reads it back.
  void Attach(IStream* stream);
  IStream* Stream() const { return m_stream; }
  bool OwnsStream() const { return m_owned != 0; }

 private:
  IStream* m_stream = nullptr;
  uint32_t m_owned = 0;
};

}  // namespace vl
