#include "foundation/stream_cipher_settings.h"

#include <algorithm>
#include <mutex>

#include "hostabi/buffer_cipher_defaults.h"

namespace vl {

namespace {

struct SettingsStore {
  std::mutex mutex;
  StreamCipherSettings settings = DefaultStreamCipherSettings();
};

SettingsStore& Store() {
  static SettingsStore store;
  return store;
}

}  // namespace

StreamCipherSettings DefaultStreamCipherSettings() {
  StreamCipherSettings s;
  s.passPhrase = hostabi::kDefaultBufferPassPhrase;
  s.constants.subtrahend = hostabi::kDefaultCipherSubtrahend;
  s.constants.addend = hostabi::kDefaultCipherAddend;
  s.constants.divisor = hostabi::kDefaultCipherDivisor;
  std::copy(std::begin(hostabi::kDefaultCipherInitialKey), std::end(hostabi::kDefaultCipherInitialKey),
            s.constants.initialKey.begin());
  std::copy(std::begin(hostabi::kDefaultCipherFoldKey), std::end(hostabi::kDefaultCipherFoldKey),
            s.constants.foldKey.begin());
  return s;
}

StreamCipherSettings CurrentStreamCipherSettings() {
  SettingsStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.settings;
}

StreamCipherConstants CurrentStreamCipherConstants() {
  SettingsStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.settings.constants;
}

std::u16string CurrentDefaultPassPhrase() {
  SettingsStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.settings.passPhrase;
}

bool SetStreamCipherSettings(const StreamCipherSettings& settings) {
  if (settings.constants.divisor == 0) return false;
  SettingsStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.settings = settings;
  return true;
}

void ResetStreamCipherSettings() { SetStreamCipherSettings(DefaultStreamCipherSettings()); }

}  // namespace vl
