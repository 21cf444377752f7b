// CXError: the component's reference-counted error object. It records what
// went wrong: a level (1 no error, 2 or 3), a numbered module error from the
// error table, the texts of the messages involved (one per line), debugging
// lines, typed information items, the operating system's error text and
// nested errors. Every component object, file stream and layout block holds
// one; the host reads it after a failure.
//
// The strings are plain wide strings from the ordinary heap owned by the
// object; null is the empty string. Only the reference count is changed
// with interlocked operations; the contents belong to the one thread that
// works with the object's owner.
//
// Text from outside (file names, parser messages) only ever enters a message
// as an insert and a debug line as a %s argument, never as a format.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <initializer_list>

#include "foundation/dyn_array.h"
#include "foundation/message_text.h"
#include "foundation/module_descriptor.h"

namespace vl {

class CXError;

// The value of an information item of type 38: an interface whose
// operation 1 takes and operation 2 drops a reference.
struct IInfoInterface {
  virtual void Reserved0() = 0;     // slot 0
  virtual uint32_t AddRef() = 0;    // slot 1
  virtual uint32_t Release() = 0;   // slot 2
};

// How an information item's value is kept, by its type.
enum class InfoKind {
  kIgnored,    // 34, 35 and types outside 1..39: never stored
  kText,       // a copy of a wide string, freed with the item
  kTwoWords,   // 12, 36: two u32 words
  kWord,       // 15, 16, 17, 30, 37: one u32
  kCounted,    // 21: a CXError (or an object counted like one), one reference held
  kPointer,    // 29: a pointer, no reference
  kInterface,  // 38: an IInfoInterface, one reference held
};
InfoKind InfoKindOf(uint32_t type);

struct InfoItem {
  uint32_t type;
  union {
    char16_t* text;
    uint32_t words[2];
    CXError* counted;
    void* pointer;
    IInfoInterface* iface;
  } value;
};

class CXError final {
 public:
  static constexpr uint32_t kLevelNoError = 1;
  static constexpr uint32_t kLevelError = 2;
  static constexpr uint32_t kLevelSevere = 3;  // also for an id without definition

  // The string fields, for the string operations.
  enum StringField {
    kMessageText,
    kDebugText,
    kThirdText,
    kModuleFileName,
    kVersionText,
    kSystemText,
    kFurtherText1,
    kFurtherText2,
  };

  // Level 1, everything empty; the component number is the descriptor's.
  explicit CXError(const ModuleDescriptor& descriptor);
  // The same with that component number, then MoveFrom(source) when mode is
  // non-zero, else CopyFrom(source) (nothing for a null source).
  CXError(uint32_t componentNumber, CXError* source, uint32_t mode);
  CXError(const CXError&) = delete;
  CXError& operator=(const CXError&) = delete;
  // Reset, then the component number := 0 and the arrays' buffers freed.
  ~CXError();

  // A new error object on the heap with one reference for the caller; null
  // when memory ran out.
  static CXError* New(const ModuleDescriptor& descriptor);

  // --- operations in the host's slot order ---
  // 0: runs the destructor; frees the object when bit 0 of flags is set.
  virtual void DeletingDestructor(uint32_t flags);
  // 1: the count drops by 1; at 0 the object deletes itself. Answers the new count.
  virtual uint32_t Release();
  // 2-5 answer the field's new buffer, null when memory ran out (the field
  // is then unchanged) or when the new value is empty (the field freed).
  // 2: the field := a copy of text (the old value freed).
  virtual char16_t* SetString(char16_t** field, const char16_t* text);
  // 3: the field reallocated to n characters and a terminator at n.
  virtual char16_t* ResizeString(char16_t** field, uint32_t n);
  // 4: nothing when the field already is text; else the field := a copy.
  virtual char16_t* AssignString(char16_t** field, const char16_t* text);
  // 5: text appended to the field (text may be part of the field).
  virtual char16_t* AppendString(char16_t** field, const char16_t* text);
  // 6: frees the field and sets it to null.
  virtual void FreeString(char16_t** field);
  // 7: appends a new nested CXError made from source with this error's
  // component number (moving when mode is non-zero). When mode and quiet
  // are 0 and it is the first nested error, its message text is appended
  // to this error's as a line. False when memory ran out.
  virtual bool AddNested(CXError* source, uint32_t mode, uint32_t quiet);
  // 8: drops every nested error, then the list.
  virtual void ReleaseNested();
  // 9: CopyFrom(other) unless other is this object.
  virtual void Assign(const CXError& other);
  // 10: the count rises by 1 (interlocked). Answers the new count.
  virtual uint32_t AddRef();

  // Back to level 1 with nothing in it (the component number stays).
  void Reset();

  // The module error errorId of the descriptor's table: error id, code and
  // level from its record, and its message, with the arguments inserted,
  // put first. An id without record: level 3 and one debug line naming it;
  // the error id stays as it was.
  void SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                const MessageArguments& arguments);
  void SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                std::initializer_list<MessageInsert> inserts = {}) {
    SetError(descriptor, errorId, MessageArguments(inserts.begin(), inserts.size()));
  }
  void SetErrorV(const ModuleDescriptor& descriptor, uint32_t errorId, va_list args);

  // The message's id goes to the end (Append) or the front (Prepend) of the
  // message-id list and its formatted text becomes the last or first line
  // of the message text. A message that cannot be loaded or formats to
  // nothing leaves a debug line instead.
  void AppendMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                     const MessageArguments& arguments);
  void AppendMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                     std::initializer_list<MessageInsert> inserts = {}) {
    AppendMessage(descriptor, messageId, MessageArguments(inserts.begin(), inserts.size()));
  }
  void AppendMessageV(const ModuleDescriptor& descriptor, uint32_t messageId, va_list args);
  void PrependMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                      const MessageArguments& arguments);
  void PrependMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                      std::initializer_list<MessageInsert> inserts = {}) {
    PrependMessage(descriptor, messageId, MessageArguments(inserts.begin(), inserts.size()));
  }
  void PrependMessageV(const ModuleDescriptor& descriptor, uint32_t messageId, va_list args);

  // Appends text to the message text as a new line ("\r\n" first when the
  // message text is not empty). False when memory ran out.
  bool AppendLine(const char16_t* text);
  // Appends a printf-style line (the platform formatter's Windows rules) to
  // the debug text; an empty result adds nothing. The format is always one
  // of the component's own; outside text goes in as a %s argument.
  bool AddDebugLine(const char16_t* format, ...);
  bool AddDebugLineV(const char16_t* format, va_list args);

  // Stores value as item type (see InfoKind for what value points to: the
  // text, the u32 word(s), the CXError, the pointer or the interface). A
  // null value never removes an item. An item of the same type is
  // replaced. False when nothing was stored.
  bool SetInfo(uint32_t type, const void* value);
  bool SetInfoText(uint32_t type, const char16_t* text) { return SetInfo(type, text); }
  bool SetInfoWord(uint32_t type, uint32_t word) { return SetInfo(type, &word); }
  bool SetInfoWords(uint32_t type, uint32_t first, uint32_t second) {
    const uint32_t words[2] = {first, second};
    return SetInfo(type, words);
  }
  // Removes every item (last to first), freeing its value.
  void ClearInfo();

  // System code := code, system text := the system's message for it
  // (freed for code 0 or a code without text).
  void SetSystemErrorText(uint32_t code);

  // Copies every field of source; counted items (type 21) only between
  // errors of the same component number. Nested errors of source are
  // copied in quietly, in place of this error's own.
  void CopyFrom(const CXError& source);
  // Takes over the contents of source, which is left at level 1 and empty.
  // Counted items move only between errors of the same component number;
  // the others are released.
  void MoveFrom(CXError& source);

  // --- fields ---
  uint32_t RefCount() const;
  uint32_t Level() const { return m_level; }
  void SetLevel(uint32_t level) { m_level = level; }
  uint32_t ErrorId() const { return m_errorId; }
  uint32_t Code() const { return m_code; }
  uint32_t ComponentNumber() const { return m_componentNumber; }
  uint32_t SystemCode() const { return m_systemCode; }
  // The string fields, "" when empty.
  const char16_t* Text(StringField field) const;
  const char16_t* MessageText() const { return Text(kMessageText); }
  const char16_t* DebugText() const { return Text(kDebugText); }
  const char16_t* ModuleFileName() const { return Text(kModuleFileName); }
  const char16_t* VersionText() const { return Text(kVersionText); }
  const char16_t* SystemText() const { return Text(kSystemText); }
  // The field itself, for the string operations.
  char16_t** Field(StringField field);
  const CDynArrayOf<uint32_t>& MessageIds() const { return m_messageIds; }
  int32_t InfoCount() const { return m_items.Count(); }
  const InfoItem* InfoAt(int32_t index) const { return m_items.AtOrNull(index); }
  const InfoItem* FindInfo(uint32_t type) const;
  int32_t NestedCount() const { return m_nested ? m_nested->Count() : 0; }
  CXError* NestedAt(int32_t index) const;

  // Fields the host gives meaning to: stored, copied and cleared only.
  uint8_t ExtraByte() const { return m_extraByte; }
  void SetExtraByte(uint8_t value) { m_extraByte = value; }
  uint16_t HostWord(int index) const { return m_hostWords[index & 1]; }
  void SetHostWord(int index, uint16_t value) { m_hostWords[index & 1] = value; }
  uint32_t LastWord() const { return m_lastWord; }
  void SetLastWord(uint32_t value) { m_lastWord = value; }

 private:
  using NestedList = CDynArrayOf<CXError*>;
  static constexpr int32_t kNestedGrowBy = 10;

  // Module file name and version := the descriptor's.
  void SetModuleFrom(const ModuleDescriptor& descriptor);
  // The formatted message, or false with the debug line that says why.
  bool FormatForMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                        const MessageArguments& arguments, CPlainString& out);
  // Frees the value of an item by its kind.
  static void FreeInfoValue(InfoItem& item);
  InfoItem* FindInfoItem(uint32_t type);
  // The field := source's copy, or freed when source's is empty.
  void CopyStringFrom(StringField field, const CXError& source);

  uint32_t m_refCount = 0;
  uint32_t m_level = kLevelNoError;
  uint32_t m_errorId = 0;
  char16_t* m_messageText = nullptr;
  char16_t* m_debugText = nullptr;
  char16_t* m_thirdText = nullptr;
  char16_t* m_moduleFileName = nullptr;
  char16_t* m_versionText = nullptr;
  uint8_t m_extraByte = 0;
  uint32_t m_code = 0;
  CDynArrayOf<uint32_t> m_messageIds{1};
  CDynArrayOf<InfoItem> m_items{1};
  uint32_t m_systemCode = 0;
  char16_t* m_systemText = nullptr;
  char16_t* m_furtherTexts[2] = {nullptr, nullptr};
  uint16_t m_hostWords[2] = {0, 0};
  NestedList* m_nested = nullptr;
  uint32_t m_componentNumber = 0;
  uint32_t m_lastWord = 0;
};

}  // namespace vl
