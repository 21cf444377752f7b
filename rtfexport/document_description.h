// CDocumentDescription: the document description that the export driver
// hands to the host. The host fills its document block and its settings;
// the driver never reads them. It implements the element interface over
// the element part of its document block (slots 3 and 4 answer null, slot 5
// the settings interface with one reference added) and the settings
// interface of hostabi/document_settings.h.
//
// It keeps a map from ids to strings, the counted objects given to
// AddInterface (released when the description is destroyed), words A to I
// and the object given to SetInterface.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "foundation/id_string_map.h"
#include "hostabi/document_settings.h"
#include "rtfexport/element_slots.h"

namespace vl {

class CDocumentDescription final : public CElementSlots {
 public:
  // One reference; the block zeroed except its size (1592) and version (110).
  CDocumentDescription();
  ~CDocumentDescription();

  // A new description, or null when memory is short.
  static CDocumentDescription* Create();

  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t GetInterfaceVersion() override { return hostabi::kElementInterfaceVersion; }
  hostabi::ElementPropertyBlock* GetPropertyBlock() override { return nullptr; }
  void* GetObject() override { return nullptr; }
  hostabi::IDocumentSettings* GetSettings() override;

  // Makes the description fresh before it is handed out again: the block is
  // zeroed with its size and version, words A to D, F and G are zeroed and
  // the object of SetInterface is released and forgotten. The strings, the
  // objects of AddInterface, word E and words H and I are kept.
  void Reset();

  hostabi::IDocumentSettings* Settings() { return &m_settings; }
  hostabi::DocumentPropertyBlock& Block() { return m_block; }
  uint32_t RefCount() const { return m_refs; }
  int32_t InterfaceCount() const { return m_interfaces.Count(); }
  const CIdStringMap& Strings() const { return m_strings; }

 private:
  class SettingsSlots final : public hostabi::IDocumentSettings {
   public:
    explicit SettingsSlots(CDocumentDescription& owner) : m_owner(owner) {}
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t GetInterfaceVersion() override;
    hostabi::DocumentPropertyBlock* GetDocumentBlock() override;
    int32_t AddInterface(hostabi::IHostCounted* object) override;
    hostabi::IReportElement* GetDescription() override;
    void SetDocumentWord0(uint32_t v) override;
    uint32_t GetDocumentWord0() override;
    void SetDocumentWord1(uint32_t v) override;
    uint32_t GetDocumentWord1() override;
    uint32_t GetDocumentWord2() override;
    uint32_t GetDocumentWord3() override;
    uint32_t GetDocumentWord4() override;
    uint32_t GetDocumentWord5() override;
    uint32_t GetDocumentWord6() override;
    uint32_t GetDocumentWord7() override;
    uint32_t GetDocumentWord8() override;
    uint32_t GetDocumentWord9() override;
    uint32_t GetDocumentWord10() override;
    uint32_t GetDocumentWord11() override;
    uint32_t GetDocumentWord12() override;
    uint32_t GetDocumentWord13() override;
    uint32_t GetDocumentWord14() override;
    uint32_t GetDocumentWord15() override;
    uint32_t GetDocumentWord16() override;
    uint32_t GetDocumentWord17() override;
    uint32_t GetDocumentWord18() override;
    uint32_t GetDocumentWord19() override;
    uint32_t GetDocumentWord20() override;
    uint32_t GetDocumentWord21() override;
    uint32_t GetDocumentWord22() override;
    uint32_t GetDocumentWord23() override;
    uint32_t GetDocumentWord24() override;
    uint32_t GetDocumentWord25() override;
    uint32_t GetDocumentWord26() override;
    uint32_t GetDocumentWord27() override;
    uint32_t GetDocumentWord28() override;
    uint32_t GetDocumentWord29() override;
    uint32_t GetDocumentWord30() override;
    uint32_t GetDocumentWord31() override;
    uint32_t GetDocumentWord32() override;
    uint32_t GetDocumentWord33() override;
    uint32_t GetDocumentWord34() override;
    uint32_t GetDocumentWord35() override;
    uint32_t GetDocumentWord36() override;
    uint32_t GetDocumentWord37() override;
    uint32_t GetDocumentWord38() override;
    uint32_t GetDocumentWord39() override;
    uint32_t GetDocumentWord40() override;
    uint32_t GetDocumentWord41() override;
    uint32_t GetDocumentWord42() override;
    uint32_t GetDocumentWord43() override;
    void SetWordA(uint32_t v) override;
    uint32_t GetWordA() override;
    void SetWordB(uint32_t v) override;
    uint32_t GetWordB() override;
    const char16_t* GetString(uint32_t id) override;
    void SetString(uint32_t id, const char16_t* text) override;
    void SetWordC(uint32_t v) override;
    uint32_t GetWordC() override;
    void SetWordD(uint32_t v) override;
    uint32_t GetWordD() override;
    void SetWordE(uint32_t v) override;
    uint32_t GetWordE() override;
    void SetInterface(hostabi::IHostSettingsObject* object) override;
    hostabi::IHostSettingsObject* GetInterface() override;
    uint32_t* GetFieldF() override;
    uint32_t* GetFieldG() override;
    intptr_t Reserved68() override;
    intptr_t Reserved69() override;
    intptr_t Reserved70() override;
    intptr_t Reserved71() override;
    intptr_t Reserved72() override;
    intptr_t Reserved73() override;
    intptr_t Reserved74() override;
    intptr_t Reserved75() override;
    intptr_t Reserved76() override;
    intptr_t Reserved77() override;
    intptr_t Reserved78() override;
    uint32_t* GetFieldH() override;
    intptr_t Reserved80() override;
    intptr_t Reserved81() override;
    intptr_t Reserved82() override;
    intptr_t Reserved83() override;
    intptr_t Reserved84() override;
    intptr_t Reserved85() override;
    intptr_t Reserved86() override;
    intptr_t Reserved87() override;
    intptr_t Reserved88() override;
    intptr_t Reserved89() override;
    intptr_t Reserved90() override;
    intptr_t Reserved91() override;
    intptr_t Reserved92() override;
    intptr_t Reserved93() override;
    intptr_t Reserved94() override;
    uint32_t* GetFieldI() override;
    intptr_t Reserved96() override;
    intptr_t Reserved97() override;

   private:
    CDocumentDescription& m_owner;
  };

  void ReleaseSettingsObject();

  hostabi::DocumentPropertyBlock m_block{};
  uint32_t m_refs = 1;
  SettingsSlots m_settings{*this};
  CIdStringMap m_strings{7};
  CDynArrayOf<hostabi::IHostCounted*> m_interfaces{20};
  uint32_t m_wordA = 0;
  uint32_t m_wordB = 0;
  uint32_t m_wordC = 0;
  uint32_t m_wordD = 0;
  uint32_t m_wordE = 0;
  hostabi::IHostSettingsObject* m_settingsObject = nullptr;  // one reference
  uint32_t m_wordF = 0;
  uint32_t m_wordG = 0;
  uint32_t m_wordH = 0;
  uint32_t m_wordI = 0;
};

}  // namespace vl
