#include "rtfexport/document_description.h"

#include <cstring>
#include <new>

#include "platform/interlocked.h"

namespace vl {

namespace {

void ZeroBlock(hostabi::DocumentPropertyBlock& block) {
  std::memset(static_cast<void*>(&block), 0, sizeof(block));
  block.element.size = hostabi::kDocumentBlockSize;
  block.element.version = hostabi::kDocumentBlockVersion;
}

}  // namespace

CDocumentDescription::CDocumentDescription() : CElementSlots(&m_block.element) { ZeroBlock(m_block); }

CDocumentDescription::~CDocumentDescription() {
  ReleaseSettingsObject();
  for (hostabi::IHostCounted* object : m_interfaces) object->Release();
  m_interfaces.FreeAll();
  m_strings.Clear();
}

CDocumentDescription* CDocumentDescription::Create() { return new (std::nothrow) CDocumentDescription; }

uint32_t CDocumentDescription::AddRef() { return InterlockedIncrement(&m_refs); }

uint32_t CDocumentDescription::Release() {
  const uint32_t count = InterlockedDecrement(&m_refs);
  if (count == 0) delete this;
  return count;
}

hostabi::IDocumentSettings* CDocumentDescription::GetSettings() {
  AddRef();
  return &m_settings;
}

void CDocumentDescription::ReleaseSettingsObject() {
  hostabi::IHostSettingsObject* object = m_settingsObject;
  m_settingsObject = nullptr;
  if (object != nullptr) object->Release();
}

void CDocumentDescription::Reset() {
  ZeroBlock(m_block);
  m_wordA = m_wordB = 0;
  m_wordC = m_wordD = 0;
  ReleaseSettingsObject();
  m_wordF = m_wordG = 0;
}

// A null object, or one that cannot be kept, is not counted (the reference
// taken for it is given back).
int32_t CDocumentDescription::SettingsSlots::AddInterface(hostabi::IHostCounted* object) {
  if (object == nullptr) return m_owner.m_interfaces.Count();
  object->AddRef();
  if (!m_owner.m_interfaces.Append(object)) object->Release();
  return m_owner.m_interfaces.Count();
}

void CDocumentDescription::SettingsSlots::SetInterface(hostabi::IHostSettingsObject* object) {
  if (object != nullptr) object->AddRef();
  hostabi::IHostSettingsObject* old = m_owner.m_settingsObject;
  m_owner.m_settingsObject = object;
  if (old != nullptr) old->Release();
}

uint32_t CDocumentDescription::SettingsSlots::AddRef() { return m_owner.AddRef(); }
uint32_t CDocumentDescription::SettingsSlots::Release() { return m_owner.Release(); }
int32_t CDocumentDescription::SettingsSlots::GetInterfaceVersion() { return hostabi::kDocumentSettingsVersion; }
hostabi::DocumentPropertyBlock* CDocumentDescription::SettingsSlots::GetDocumentBlock() { return &m_owner.m_block; }
hostabi::IReportElement* CDocumentDescription::SettingsSlots::GetDescription() { return &m_owner; }
void CDocumentDescription::SettingsSlots::SetDocumentWord0(uint32_t v) { m_owner.m_block.words[0] = v; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord0() { return m_owner.m_block.words[0]; }
void CDocumentDescription::SettingsSlots::SetDocumentWord1(uint32_t v) { m_owner.m_block.words[1] = v; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord1() { return m_owner.m_block.words[1]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord2() { return m_owner.m_block.words[2]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord3() { return m_owner.m_block.words[3]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord4() { return m_owner.m_block.words[4]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord5() { return m_owner.m_block.words[5]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord6() { return m_owner.m_block.words[6]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord7() { return m_owner.m_block.words[7]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord8() { return m_owner.m_block.words[8]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord9() { return m_owner.m_block.words[9]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord10() { return m_owner.m_block.words[10]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord11() { return m_owner.m_block.words[11]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord12() { return m_owner.m_block.words[12]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord13() { return m_owner.m_block.words[13]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord14() { return m_owner.m_block.words[14]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord15() { return m_owner.m_block.words[15]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord16() { return m_owner.m_block.words[16]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord17() { return m_owner.m_block.words[17]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord18() { return m_owner.m_block.words[18]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord19() { return m_owner.m_block.words[19]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord20() { return m_owner.m_block.words[20]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord21() { return m_owner.m_block.words[21]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord22() { return m_owner.m_block.words[22]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord23() { return m_owner.m_block.words[23]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord24() { return m_owner.m_block.words[24]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord25() { return m_owner.m_block.words[25]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord26() { return m_owner.m_block.words[26]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord27() { return m_owner.m_block.words[27]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord28() { return m_owner.m_block.words[28]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord29() { return m_owner.m_block.words[29]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord30() { return m_owner.m_block.words[30]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord31() { return m_owner.m_block.words[31]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord32() { return m_owner.m_block.words[32]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord33() { return m_owner.m_block.words[33]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord34() { return m_owner.m_block.words[34]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord35() { return m_owner.m_block.words[35]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord36() { return m_owner.m_block.words[36]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord37() { return m_owner.m_block.words[37]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord38() { return m_owner.m_block.words[38]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord39() { return m_owner.m_block.words[39]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord40() { return m_owner.m_block.words[40]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord41() { return m_owner.m_block.words[41]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord42() { return m_owner.m_block.words[42]; }
uint32_t CDocumentDescription::SettingsSlots::GetDocumentWord43() { return m_owner.m_block.words[43]; }
void CDocumentDescription::SettingsSlots::SetWordA(uint32_t v) { m_owner.m_wordA = v; }
uint32_t CDocumentDescription::SettingsSlots::GetWordA() { return m_owner.m_wordA; }
void CDocumentDescription::SettingsSlots::SetWordB(uint32_t v) { m_owner.m_wordB = v; }
uint32_t CDocumentDescription::SettingsSlots::GetWordB() { return m_owner.m_wordB; }
const char16_t* CDocumentDescription::SettingsSlots::GetString(uint32_t id) { return m_owner.m_strings.Find(id); }
void CDocumentDescription::SettingsSlots::SetString(uint32_t id, const char16_t* text) { m_owner.m_strings.Set(id, text); }
void CDocumentDescription::SettingsSlots::SetWordC(uint32_t v) { m_owner.m_wordC = v; }
uint32_t CDocumentDescription::SettingsSlots::GetWordC() { return m_owner.m_wordC; }
void CDocumentDescription::SettingsSlots::SetWordD(uint32_t v) { m_owner.m_wordD = v; }
uint32_t CDocumentDescription::SettingsSlots::GetWordD() { return m_owner.m_wordD; }
void CDocumentDescription::SettingsSlots::SetWordE(uint32_t v) { m_owner.m_wordE = v; }
uint32_t CDocumentDescription::SettingsSlots::GetWordE() { return m_owner.m_wordE; }
hostabi::IHostSettingsObject* CDocumentDescription::SettingsSlots::GetInterface() { return m_owner.m_settingsObject; }
uint32_t* CDocumentDescription::SettingsSlots::GetFieldF() { return &m_owner.m_wordF; }
uint32_t* CDocumentDescription::SettingsSlots::GetFieldG() { return &m_owner.m_wordG; }
intptr_t CDocumentDescription::SettingsSlots::Reserved68() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved69() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved70() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved71() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved72() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved73() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved74() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved75() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved76() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved77() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved78() { return 0; }
uint32_t* CDocumentDescription::SettingsSlots::GetFieldH() { return &m_owner.m_wordH; }
intptr_t CDocumentDescription::SettingsSlots::Reserved80() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved81() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved82() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved83() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved84() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved85() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved86() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved87() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved88() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved89() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved90() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved91() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved92() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved93() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved94() { return 0; }
uint32_t* CDocumentDescription::SettingsSlots::GetFieldI() { return &m_owner.m_wordI; }
intptr_t CDocumentDescription::SettingsSlots::Reserved96() { return 0; }
intptr_t CDocumentDescription::SettingsSlots::Reserved97() { return 0; }

}  // namespace vl
