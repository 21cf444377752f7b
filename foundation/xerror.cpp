/*
 * Records failures in an object that owns its strings, items and nested errors. A module error
 * runs from SetError through the table lookup to PrependMessage, which expands the template and
 * puts the line in front; a missing record or template leaves a line in the debug text. The string
 * operations replace a field only once the new block exists, and how an item is stored, copied and
 * freed follows from InfoKindOf. Copying duplicates strings and shares counted objects, while
 * moving hands the buffers over and empties the source. The reference count starts at 0, so a
 * creator takes the first reference.
 */
#include "foundation/xerror.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/format_alloc.h"
#include "platform/interlocked.h"
#include "platform/last_error.h"
#include "platform/system_messages.h"
#include "platform/utf16.h"

namespace vl {

namespace {

constexpr char16_t kLineBreak[] = u"\r\n";
constexpr char16_t kNoDefinitionLine[] =
    u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <%u>##";
constexpr char16_t kNotLoadedLine[] = u"##(CXError)-Ressource <%u> non charg\u00E9e##";
constexpr char16_t kEmptyLine[] = u"##(CXError)-Ressource <%u> vide. LastError = <%u>##";

bool IsEmptyText(const char16_t* text) { return text == nullptr || text[0] == 0; }

// What SetInfo takes to store the item's value again.
const void* ValueOf(const InfoItem& item) {
  switch (InfoKindOf(item.type)) {
    case InfoKind::kText: return item.value.text;
    case InfoKind::kTwoWords:
    case InfoKind::kWord: return item.value.words;
    case InfoKind::kCounted: return item.value.counted;
    case InfoKind::kPointer: return item.value.pointer;
    case InfoKind::kInterface: return item.value.iface;
    case InfoKind::kIgnored: break;
  }
  return nullptr;
}

// A heap copy of n characters of text and a terminator; null when memory ran out.
char16_t* CopyOf(const char16_t* text, size_t n) {
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (copy == nullptr) return nullptr;
  std::copy_n(text, n, copy);
  copy[n] = 0;
  return copy;
}

}  // namespace

// Decides which member of the item's union is live. SetInfo, ValueOf, FreeInfoValue and the
// copying and moving code all ask here, so a type given another kind is also stored and released
// differently. Unlisted types fall to the range test: 1 and 39 are text, 0 and 40 are ignored.
InfoKind InfoKindOf(uint32_t type) {
  switch (type) {
    case 12:
    case 36:
      return InfoKind::kTwoWords;
    case 15:
    case 16:
    case 17:
    case 30:
    case 37:
      return InfoKind::kWord;
    case 21:
      return InfoKind::kCounted;
    case 29:
      return InfoKind::kPointer;
    case 38:
      return InfoKind::kInterface;
    case 34:
    case 35:
      return InfoKind::kIgnored;
    default:
      return type >= 1 && type <= 39 ? InfoKind::kText : InfoKind::kIgnored;
  }
}

// --- construction ---

CXError::CXError(const ModuleDescriptor& descriptor) : m_componentNumber(descriptor.componentNumber) {}

CXError::CXError(uint32_t componentNumber, CXError* source, uint32_t mode)
    : m_componentNumber(componentNumber) {
  if (source == nullptr) return;
  if (mode != 0)
    MoveFrom(*source);
  else
    CopyFrom(*source);
}

CXError::~CXError() {
  Reset();
  m_componentNumber = 0;
  m_messageIds.FreeAll();
  m_items.FreeAll();
}

// The constructor leaves the count at 0; the reference taken here is the one the caller gives back
// with Release.
CXError* CXError::New(const ModuleDescriptor& descriptor) {
  auto* error = new (std::nothrow) CXError(descriptor);
  if (error) error->AddRef();
  return error;
}

void CXError::DeletingDestructor(uint32_t flags) {
  if (flags & 1)
    delete this;
  else
    this->~CXError();
}

uint32_t CXError::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CXError::Release() {
  // The answer comes from this local value, because at 0 the object, count included, is gone after
  // the next step.
  uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

uint32_t CXError::RefCount() const { return InterlockedRead(const_cast<uint32_t*>(&m_refCount)); }

// --- string operations ---

char16_t* CXError::SetString(char16_t** field, const char16_t* text) {
  // Null therefore answers both a field emptied as asked and a copy that failed; callers that must
  // tell the two apart look at the text first, as AppendLine does.
  if (IsEmptyText(text)) {
    FreeString(field);
    return nullptr;
  }
  // The copy is made first: text may be the old value itself.
  char16_t* copy = CopyOf(text, StrLen(text));
  if (copy == nullptr) return nullptr;
  std::free(*field);
  *field = copy;
  return copy;
}

// Text already there survives: "abcdef" resized to 3 reads "abc", and "abc" resized to 10 still
// reads "abc", because its old terminator is kept. The characters between that terminator and
// index n are undefined until the caller writes them.
char16_t* CXError::ResizeString(char16_t** field, uint32_t n) {
  bool wasNull = *field == nullptr;
  auto* resized = static_cast<char16_t*>(
      std::realloc(*field, (static_cast<size_t>(n) + 1) * sizeof(char16_t)));
  // A failed realloc leaves the old block valid, so the field must not be overwritten before this
  // test.
  if (resized == nullptr) return nullptr;
  if (wasNull) resized[0] = 0;
  resized[n] = 0;
  *field = resized;
  return resized;
}

char16_t* CXError::AssignString(char16_t** field, const char16_t* text) {
  // Compares addresses, not contents: an equal text elsewhere is still copied, only the field's
  // own buffer is left alone.
  if (*field == text) return *field;
  return SetString(field, text);
}

char16_t* CXError::AppendString(char16_t** field, const char16_t* text) {
  // Appending nothing answers the field itself, which may be null; that null is no failure.
  if (IsEmptyText(text)) return *field;
  if (IsEmptyText(*field)) return SetString(field, text);
  size_t oldLength = StrLen(*field);
  size_t addLength = StrLen(text);
  // A new block, so that text may lie inside the old value.
  auto* joined = static_cast<char16_t*>(std::malloc((oldLength + addLength + 1) * sizeof(char16_t)));
  if (joined == nullptr) return nullptr;
  std::copy_n(*field, oldLength, joined);
  std::copy_n(text, addLength, joined + oldLength);
  joined[oldLength + addLength] = 0;
  std::free(*field);
  *field = joined;
  return joined;
}

void CXError::FreeString(char16_t** field) {
  std::free(*field);
  *field = nullptr;
}

char16_t** CXError::Field(StringField field) {
  switch (field) {
    case kMessageText: return &m_messageText;
    case kDebugText: return &m_debugText;
    case kThirdText: return &m_thirdText;
    case kModuleFileName: return &m_moduleFileName;
    case kVersionText: return &m_versionText;
    case kSystemText: return &m_systemText;
    case kFurtherText1: return &m_furtherTexts[0];
    case kFurtherText2: return &m_furtherTexts[1];
  }
  return &m_thirdText;
}

const char16_t* CXError::Text(StringField field) const {
  const char16_t* text = *const_cast<CXError*>(this)->Field(field);
  return text ? text : u"";
}

// --- nested errors ---

bool CXError::AddNested(CXError* source, uint32_t mode, uint32_t quiet) {
  if (m_nested == nullptr) {
    m_nested = new (std::nothrow) NestedList(kNestedGrowBy);
    if (m_nested == nullptr) return false;
  }
  // The nested error gets this error's component number, so counted items of a source from another
  // component do not follow. A null source gives an empty nested error.
  auto* nested = new (std::nothrow) CXError(m_componentNumber, source, mode);
  if (nested == nullptr) return false;
  nested->AddRef();  // the parent's reference
  if (!m_nested->Append(nested)) {
    nested->Release();
    return false;
  }
  // Of several nested errors only the first adds its line here. CopyFrom passes quiet because the
  // message text it has copied may already contain that line.
  if (mode == 0 && quiet == 0 && m_nested->Count() == 1) AppendLine(nested->m_messageText);
  return true;
}

void CXError::ReleaseNested() {
  if (m_nested == nullptr) return;
  for (CXError* nested : *m_nested) nested->Release();
  delete m_nested;
  m_nested = nullptr;
}

// The pointer is lent: no reference is taken, so a caller who keeps it beyond the next
// ReleaseNested or Reset needs an AddRef of its own.
CXError* CXError::NestedAt(int32_t index) const {
  if (m_nested == nullptr) return nullptr;
  CXError* const* slot = m_nested->AtOrNull(index);
  return slot ? *slot : nullptr;
}

// --- state ---

void CXError::Reset() {
  for (StringField f : {kMessageText, kDebugText, kThirdText, kFurtherText1, kFurtherText2, kSystemText,
                        kModuleFileName, kVersionText})
    FreeString(Field(f));
  m_messageIds.RemoveAll();
  ClearInfo();
  ReleaseNested();
  m_errorId = 0;
  m_code = 0;
  m_systemCode = 0;
  m_extraByte = 0;
  m_hostWords[0] = m_hostWords[1] = 0;
  m_lastWord = 0;
  m_level = kLevelNoError;
}

void CXError::SetModuleFrom(const ModuleDescriptor& descriptor) {
  // Freed first, because SetString keeps the old value when memory runs out; the name or version
  // of another module must not stay beside the new one.
  FreeString(&m_moduleFileName);
  FreeString(&m_versionText);
  SetString(&m_moduleFileName, descriptor.moduleFileName);
  SetString(&m_versionText, descriptor.versionText);
}

void CXError::SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                       const MessageArguments& arguments) {
  SetModuleFrom(descriptor);
  const ErrorDefinition* record =
      FindErrorDefinition(descriptor.errorTable, descriptor.errorCount, errorId);
  if (record == nullptr) {
    m_level = kLevelSevere;
    AddDebugLine(kNoDefinitionLine, errorId);
    return;
  }
  m_errorId = errorId;
  PrependMessage(descriptor, record->messageId, arguments);
  m_code = record->code;
  // The record's level replaces the current one even when it is lower: 3 becomes 2 for a level-2
  // record. A level-1 record empties an error at level 2 or 3, the message just added included,
  // while an error already at level 1 returns here and keeps the message.
  if (record->level == m_level) return;
  if (record->level == kLevelNoError)
    Reset();
  else
    m_level = record->level;
}

void CXError::SetErrorV(const ModuleDescriptor& descriptor, uint32_t errorId, va_list args) {
  va_list copy;
  // FromVaList takes the list by address. A copy keeps the caller's list as it was, and its
  // address has the right type even where va_list is an array type, which a parameter turns into a
  // pointer.
  va_copy(copy, args);
  SetError(descriptor, errorId, MessageArguments::FromVaList(&copy));
  va_end(copy);
}

// --- messages ---

bool CXError::FormatForMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                               const MessageArguments& arguments, CPlainString& out) {
  CPlainString tmpl;
  if (!LoadMessageTemplate(descriptor, messageId, tmpl)) {
    AddDebugLine(kNotLoadedLine, messageId);
    return false;
  }
  if (ExpandMessageTemplate(tmpl.CStr(), arguments, out)) return true;
  // The system code is read while the arguments are built, before the formatting inside
  // AddDebugLine can change it.
  if (out.IsEmpty()) AddDebugLine(kEmptyLine, messageId, static_cast<uint32_t>(GetLastError()));
  return false;
}

void CXError::AppendMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                            const MessageArguments& arguments) {
  if (IsEmptyText(m_moduleFileName)) SetModuleFrom(descriptor);
  // The id is recorded before formatting, so the list can hold ids whose text never became a line;
  // ids and lines must not be matched by position.
  m_messageIds.Append(messageId);
  CPlainString text;
  if (!FormatForMessage(descriptor, messageId, arguments, text)) return;
  AppendLine(text.Get());
}

void CXError::AppendMessageV(const ModuleDescriptor& descriptor, uint32_t messageId, va_list args) {
  va_list copy;
  va_copy(copy, args);
  AppendMessage(descriptor, messageId, MessageArguments::FromVaList(&copy));
  va_end(copy);
}

void CXError::PrependMessage(const ModuleDescriptor& descriptor, uint32_t messageId,
                             const MessageArguments& arguments) {
  if (IsEmptyText(m_moduleFileName)) SetModuleFrom(descriptor);
  m_messageIds.InsertAt(0, messageId);
  CPlainString text;
  if (!FormatForMessage(descriptor, messageId, arguments, text)) return;
  if (IsEmptyText(m_messageText)) {
    SetString(&m_messageText, text.Get());
    return;
  }
  CPlainString joined;
  // Joined in a separate string, so that a failing step leaves the old message text whole. With
  // "A" stored and "B" coming in, the result is "B\r\nA".
  if (!joined.Set(text.Get()) || !joined.AppendN(kLineBreak, 2) ||
      !joined.AppendN(m_messageText, static_cast<int32_t>(StrLen(m_messageText))))
    return;
  SetString(&m_messageText, joined.Get());
}

void CXError::PrependMessageV(const ModuleDescriptor& descriptor, uint32_t messageId, va_list args) {
  va_list copy;
  va_copy(copy, args);
  PrependMessage(descriptor, messageId, MessageArguments::FromVaList(&copy));
  va_end(copy);
}

bool CXError::AppendLine(const char16_t* text) {
  if (!IsEmptyText(m_messageText) && AppendString(&m_messageText, kLineBreak) == nullptr) return false;
  // The test for an empty text comes first, since AppendString can answer null for one without
  // having failed.
  return IsEmptyText(text) || AppendString(&m_messageText, text) != nullptr;
}

bool CXError::AddDebugLine(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  bool added = AddDebugLineV(format, args);
  va_end(args);
  return added;
}

bool CXError::AddDebugLineV(const char16_t* format, va_list args) {
  CPlainString line;
  va_list copy;
  va_copy(copy, args);
  FormatAllocV(line, format, copy);  // grows until the whole line fits
  va_end(copy);
  if (line.IsEmpty()) return false;
  if (!IsEmptyText(m_debugText) && AppendString(&m_debugText, kLineBreak) == nullptr) return false;
  return AppendString(&m_debugText, line.Get()) != nullptr;
}

// --- information items ---

void CXError::FreeInfoValue(InfoItem& item) {
  // Nulling the member covers a second call on the same item, but not one on a bitwise copy: when
  // an item has been copied out of the array, only one of the two may be freed.
  switch (InfoKindOf(item.type)) {
    case InfoKind::kText:
      std::free(item.value.text);
      item.value.text = nullptr;
      break;
    case InfoKind::kCounted:
      if (item.value.counted) item.value.counted->Release();
      item.value.counted = nullptr;
      break;
    case InfoKind::kInterface:
      if (item.value.iface) item.value.iface->Release();
      item.value.iface = nullptr;
      break;
    default:
      break;
  }
}

InfoItem* CXError::FindInfoItem(uint32_t type) {
  for (InfoItem& item : m_items)
    if (item.type == type) return &item;
  return nullptr;
}

const InfoItem* CXError::FindInfo(uint32_t type) const {
  return const_cast<CXError*>(this)->FindInfoItem(type);
}

bool CXError::SetInfo(uint32_t type, const void* value) {
  InfoKind kind = InfoKindOf(type);
  if (kind == InfoKind::kIgnored || value == nullptr) return false;
  InfoItem* found = FindInfoItem(type);

  // The new value, taken before the old one is let go (it may be the same).
  InfoItem item{type, {}};
  switch (kind) {
    case InfoKind::kText: {
      auto* text = static_cast<const char16_t*>(value);
      item.value.text = CopyOf(text, StrLen(text));
      if (item.value.text == nullptr) return false;
      break;
    }
    case InfoKind::kTwoWords:
      std::memcpy(item.value.words, value, sizeof(item.value.words));
      break;
    case InfoKind::kWord:
      std::memcpy(&item.value.words[0], value, sizeof(uint32_t));
      break;
    case InfoKind::kCounted:
      item.value.counted = static_cast<CXError*>(const_cast<void*>(value));
      if (found && found->value.counted == item.value.counted) return true;
      break;
    case InfoKind::kPointer:
      item.value.pointer = const_cast<void*>(value);
      break;
    case InfoKind::kInterface:
      item.value.iface = static_cast<IInfoInterface*>(const_cast<void*>(value));
      break;
    case InfoKind::kIgnored:
      return false;
  }

  // Appending comes before any reference is taken, so that a failure has only the text copy to
  // undo. found stays valid because an append happens only when it is null.
  if (found == nullptr && !m_items.Append(item)) {
    if (kind == InfoKind::kText) std::free(item.value.text);
    return false;
  }
  // The new reference is taken before the old one is dropped, so that a
  // value stored again over itself stays alive.
  if (kind == InfoKind::kCounted) item.value.counted->AddRef();
  if (kind == InfoKind::kInterface) item.value.iface->AddRef();
  if (found) {
    // The item gets its new value before the old one is freed: a Release can run other code, which
    // then finds the new value in place.
    InfoItem old = *found;
    found->value = item.value;
    FreeInfoValue(old);
  }
  return true;
}

void CXError::ClearInfo() {
  for (int32_t i = m_items.Count() - 1; i >= 0; --i) {
    // Taken out of the array before its value is freed, so a Release that comes back to this error
    // never meets a dead item.
    InfoItem item = m_items[i];
    m_items.RemoveAt(i);
    FreeInfoValue(item);
  }
  m_items.FreeAll();
}

void CXError::SetSystemErrorText(uint32_t code) {
  m_systemCode = code;
  std::u16string text;
  if (code == 0 || !FormatSystemMessage(code, text) || text.empty()) {
    FreeString(&m_systemText);
    return;
  }
  AssignString(&m_systemText, text.c_str());
}

// --- copying and moving ---

void CXError::CopyStringFrom(StringField field, const CXError& source) {
  const char16_t* text = *const_cast<CXError&>(source).Field(field);
  if (IsEmptyText(text))
    FreeString(Field(field));
  else
    AssignString(Field(field), text);
}

// Text items are duplicated, counted objects and interfaces are shared with one more reference,
// and nested errors are copied in depth, as each copy comes through this method again. source has
// to stay alive to the end, so it must not be an error that only this one holds, such as one of
// its nested errors.
void CXError::CopyFrom(const CXError& source) {
  if (&source == this) return;
  m_level = source.m_level;
  m_errorId = source.m_errorId;
  m_lastWord = source.m_lastWord;
  for (StringField f : {kMessageText, kModuleFileName, kVersionText, kDebugText, kThirdText, kSystemText,
                        kFurtherText1, kFurtherText2})
    CopyStringFrom(f, source);
  m_systemCode = source.m_systemCode;
  m_code = source.m_code;
  m_extraByte = source.m_extraByte;
  m_hostWords[0] = source.m_hostWords[0];
  m_hostWords[1] = source.m_hostWords[1];

  m_messageIds.RemoveAll();
  m_messageIds.ReserveMore(source.m_messageIds.Count());
  for (uint32_t id : source.m_messageIds) m_messageIds.Append(id);

  ClearInfo();
  for (const InfoItem& item : source.m_items) {
    InfoKind kind = InfoKindOf(item.type);
    if (kind == InfoKind::kCounted && source.m_componentNumber != m_componentNumber) continue;
    SetInfo(item.type, ValueOf(item));
  }

  ReleaseNested();
  for (int32_t i = 0; i < source.NestedCount(); ++i) AddNested(source.NestedAt(i), 0, 1);
}

void CXError::MoveFrom(CXError& source) {
  if (&source == this) return;
  // Without this the pointers taken over below would overwrite strings that nobody frees any more,
  // and the swaps would hand this error's old contents to the source.
  Reset();
  m_level = source.m_level;
  m_errorId = source.m_errorId;
  m_lastWord = source.m_lastWord;
  for (StringField f : {kMessageText, kModuleFileName, kVersionText, kDebugText, kThirdText, kSystemText,
                        kFurtherText1, kFurtherText2}) {
    *Field(f) = *source.Field(f);
    *source.Field(f) = nullptr;
  }
  m_systemCode = source.m_systemCode;
  m_code = source.m_code;
  m_extraByte = source.m_extraByte;
  m_hostWords[0] = source.m_hostWords[0];
  m_hostWords[1] = source.m_hostWords[1];

  m_messageIds.SwapElements(source.m_messageIds);
  source.m_messageIds.FreeAll();

  bool sameComponent = source.m_componentNumber == m_componentNumber;
  m_items.SwapElements(source.m_items);
  source.m_items.FreeAll();
  if (!sameComponent) {
    // Counted items stay behind: they are released like the rest of the source.
    for (int32_t i = m_items.Count() - 1; i >= 0; --i) {
      // The walk goes backwards so that a removal does not shift the indices still to be visited.
      if (InfoKindOf(m_items[i].type) != InfoKind::kCounted) continue;
      InfoItem item = m_items[i];
      m_items.RemoveAt(i);
      FreeInfoValue(item);
    }
  }

  m_nested = source.m_nested;
  source.m_nested = nullptr;

  source.m_level = kLevelNoError;
  source.m_errorId = 0;
  source.m_code = 0;
  source.m_systemCode = 0;
  source.m_extraByte = 0;
  source.m_hostWords[0] = source.m_hostWords[1] = 0;
  source.m_lastWord = 0;
}

void CXError::Assign(const CXError& other) {
  if (&other != this) CopyFrom(other);
}

}  // namespace vl
