/*
 * Runs the host diagnostics: each subcommand checks its arguments before it loads anything, opens
 * a HostSession, questions the component through its entry points and prints the answer. info,
 * msg, kind and proxy go through OpenAttached and Finish, so they hold one accepted attach while
 * they ask and give it back before the unload. attach-trace and unload-trace open the session
 * without attaching, because the attach and the unload are what they watch, by reading the calls
 * that the host's control object recorded. Addresses the component answers are used before the
 * session closes.
 */
#include "tools/vlrtf/host_commands.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hostabi/description_tables.h"
#include "hostabi/host_entry.h"
#include "hoststub/services/component_loader.h"
#include "hoststub/services/raw_slot_call.h"

namespace vl::vlrtf {
namespace {

using hoststub::HostSession;

// Bounds on what a command line may ask for: the capacity limit also keeps the buffer in
// MessageText, capacity + 1 units, from overflowing its count.
constexpr uint32_t kMaxAttaches = 100;
constexpr uint32_t kMaxMessageCapacity = 1u << 20;
constexpr uint32_t kDefaultMessageCapacity = 1024;

int Usage(const std::string& what) { return ReportUsage(what, kHostUsage); }

// Success is judged by whether the session holds a component. On failure the loader's reason is
// already reported, so callers only return their exit code.
bool Open(const Context& context, HostSession* session, const char* hostFile = hoststub::kHostModuleFile) {
  std::string error;
  *session = hoststub::OpenSession(context.libraryDir, &error, hostFile);
  if (!session->component) {
    ReportFailure(error);
    return false;
  }
  return true;
}

// A session attached as the host attaches: record version 11.
bool OpenAttached(const Context& context, HostSession* session) {
  if (!Open(context, session)) return false;
  if (session->component->Attach(session->host->Handle()) != 1) {
    ReportFailure("the component refused the attach");
    // A refused attach is not counted, so the session is closed here without a Detach; callers
    // must not call Finish after a false answer.
    session->Close();
    return false;
  }
  return true;
}

// The counterpart of OpenAttached: gives back its one attach while the module is still loaded,
// then closes the session.
void Finish(HostSession& session) {
  session.component->Detach();
  session.Close();
}

// Asks for a message text through commandeComposante, which takes the address of the request as
// its argument. *count receives the component's answer as it stands, while the returned string is
// cut to the capacity.
std::u16string MessageText(const hoststub::ComponentEntries& entries, uint32_t id,
                           uint32_t capacity, uint32_t* count) {
  // The extra unit stays outside the capacity the component is told of, and gives the request a
  // real buffer address even when the capacity is 0.
  std::vector<char16_t> buffer(capacity + 1, u'\0');
  hostabi::MessageTextRequest request{0, id, buffer.data(), capacity, 0};
  *count = entries.commandeComposante(hostabi::kCommandMessageText,
                                      reinterpret_cast<uintptr_t>(&request));
  // The answered count may exceed the capacity, and the string must not read past the buffer: a
  // count of 300 with a capacity of 256 yields 256 units.
  return std::u16string(buffer.data(), std::min<size_t>(*count, capacity));
}

template <typename T>
T ReadRecord(const uint8_t* at) {
  // Copied rather than dereferenced, so the record may lie at an address that is not aligned for
  // T.
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// ---- attach-trace ------------------------------------------------------------

int AttachTrace(const Args& args, const Context& context) {
  uint32_t recordVersion = 11;
  uint32_t attaches = 0;  // by default 1; 2 without a host entry, to show the retry
  bool withoutEntry = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--no-host-entry") {
      withoutEntry = true;
    } else if (args[i] == "--record-version" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i], &recordVersion)) return Usage("bad record version " + args[i]);
    } else if (args[i] == "--attaches" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i], &attaches) || attaches == 0 || attaches > kMaxAttaches)
        return Usage("bad attach count " + args[i]);
    } else {
      return Usage("unknown option " + args[i]);
    }
  }
  // Zero can only mean that --attaches was not given, since the parsing above rejects an explicit
  // 0.
  if (attaches == 0) attaches = withoutEntry ? 2 : 1;
  HostSession session;
  if (!Open(context, &session,
            withoutEntry ? hoststub::kHostModuleWithoutEntryFile : hoststub::kHostModuleFile))
    return kExitFailed;
  auto& control = session.host->Control();
  auto* manager = reinterpret_cast<hostabi::IHostModuleManager*>(
      control.DefaultService(hostabi::kServiceModuleManager));
  uint32_t counted = 0;
  for (uint32_t n = 0; n < attaches; ++n) {
    // Emptied before each attach, so that the services line lists what this attach asked for and
    // nothing from the one before.
    control.ClearEntryCalls();
    uint32_t answer = session.component->Attach(session.host->Handle(), recordVersion, manager);
    // Only an answer of 1 is an attach to give back. If the first of two attaches is refused and
    // the second accepted, counted is 1 and one Detach follows the loop.
    if (answer == 1) ++counted;
    std::printf("services:");
    for (size_t i = 0; i < control.EntryCallCount(); ++i) {
      auto call = control.EntryCall(i);
      // The record holds calls of other codes too; the services line keeps the service requests,
      // in call order.
      if (call.code == hostabi::kHostGetService) std::printf(" %" PRIuPTR, call.number);
    }
    std::printf("\nattach=%u count=%u\n", answer, counted);
  }
  for (uint32_t n = 0; n < counted; ++n) session.component->Detach();
  session.Close();
  return kExitOk;
}

// ---- unload-trace ------------------------------------------------------------

int UnloadTrace(const Args& args, const Context& context) {
  if (args.size() != 1) return Usage("unload-trace takes no arguments");
  // Each round uses a session of its own, so the second count owes nothing to the first. The order
  // gives the after-attach line, then the after-detach line.
  for (bool detach : {false, true}) {
    HostSession session;
    if (!Open(context, &session)) return kExitFailed;
    auto& control = session.host->Control();
    control.Reset();
    session.component->Attach(session.host->Handle());
    if (detach) session.component->Detach();
    // The component goes first while the host module stays loaded, so calls made during the unload
    // still reach the host. control refers into the host, so the count must be printed before
    // Close.
    session.component.reset();  // DllMain(0), then the module is unloaded
    std::printf("%s 3052=%zu\n", detach ? "after-detach" : "after-attach",
                hoststub::CountEntryCalls(control, hostabi::kHostComponentEnds));
    session.Close();
  }
  return kExitOk;
}

// ---- info ------------------------------------------------------------------

void PrintConstants(const hoststub::ComponentEntries& e, const uint8_t* table) {
  // The table carries no length of its own here; the row count is a separate question to the
  // component.
  uint32_t count = static_cast<uint32_t>(e.infoComposante(hostabi::kInfoConstantCount, 0));
  for (uint32_t i = 0; i < count; ++i) {
    auto c = ReadRecord<hostabi::ConstantRecord>(table + i * sizeof(hostabi::ConstantRecord));
    uint32_t n = 0;
    // A constant's name is stored as a message id and looked up as text, cut to 256 units.
    // MessageText needs somewhere to put the count, which is not used here.
    std::string name = ToUtf8(MessageText(e, c.nameMessageId, 256, &n));
    std::printf("constant id=%u name=%u \"%s\" value=%u\n", c.id, c.nameMessageId, name.c_str(),
                c.value);
  }
}

// Prints one line per function row, with its overloads behind it as type numbers.
void PrintFunctions(const hoststub::ComponentEntries& e, const hostabi::FunctionRecord* table) {
  uint32_t count = static_cast<uint32_t>(e.infoComposante(hostabi::kInfoFunctionCount, 0));
  for (uint32_t row = 0; row < count; ++row) {
    const auto& f = table[row];
    std::printf("row %u: id=%u index=%u flags=0x%08X", row, f.id, f.index, f.flags);
    for (uint32_t k = 0; k < f.overloadCount; ++k) {
      const uint32_t* t = f.overloads[k].types;
      std::printf(" %u(", t[0]);
      // The type list ends at the first zero. Types {5, 3, 7, 0} print as 5(3,7), and {5, 0}
      // prints as 5().
      for (uint32_t p = 1; t[p]; ++p) std::printf(p > 1 ? ",%u" : "%u", t[p]);
      std::printf(")");
    }
    std::printf("\n");
  }
}

void PrintBlock(const hoststub::ComponentEntries& e, const uint8_t* block) {
  uint32_t size = static_cast<uint32_t>(e.infoComposante(hostabi::kInfoDescriptionBlockSize, 0));
  std::printf("block bytes=%u\n", size);
  for (uint32_t at = 0; at < size; at += 16) {
    std::printf("%04x:", at);
    for (uint32_t k = at; k < at + 16 && k < size; ++k) std::printf(" %02x", block[k]);
    std::printf("\n");
  }
}

int Info(const Args& args, const Context& context) {
  uint32_t code = 0, index = 0;
  if (args.size() < 2 || args.size() > 3 || !ParseNumber(args[1], &code) ||
      (args.size() == 3 && !ParseNumber(args[2], &index)))
    return Usage("info takes a code and an optional index");
  HostSession session;
  if (!OpenAttached(context, &session)) return kExitFailed;
  const auto& e = session.component->Entries();
  // The answer is a plain number or an address, depending on the code, so the code picks how it is
  // printed. Everything is read before Finish, as an address may point into the component's
  // module.
  uintptr_t answer = e.infoComposante(code, index);
  // Tested before the codes, so that none of the printers below is handed a null address.
  if (answer == 0) {
    std::printf("0\n");
  } else if (code == hostabi::kInfoStringPlus3 || code == hostabi::kInfoString) {
    std::printf("\"%s\"\n", ToUtf8(reinterpret_cast<const char16_t*>(answer)).c_str());
  } else if (code == hostabi::kInfoConstants) {
    PrintConstants(e, reinterpret_cast<const uint8_t*>(answer));
  } else if (code == hostabi::kInfoFunctions) {
    PrintFunctions(e, reinterpret_cast<const hostabi::FunctionRecord*>(answer));
  } else if (code == hostabi::kInfoDescriptionBlock) {
    PrintBlock(e, reinterpret_cast<const uint8_t*>(answer));
  } else {
    std::printf("%" PRIuPTR "\n", answer);
  }
  Finish(session);
  return kExitOk;
}

// ---- msg, kind -------------------------------------------------------------------

int Message(const Args& args, const Context& context) {
  uint32_t id = 0, capacity = kDefaultMessageCapacity;
  if (args.size() < 2 || args.size() > 3 || !ParseNumber(args[1], &id) ||
      (args.size() == 3 && (!ParseNumber(args[2], &capacity) || capacity > kMaxMessageCapacity)))
    return Usage("msg takes a message id and an optional capacity");
  HostSession session;
  if (!OpenAttached(context, &session)) return kExitFailed;
  uint32_t count = 0;
  std::u16string text = MessageText(session.component->Entries(), id, capacity, &count);
  // The count is printed as answered, so it can show that the text was cut.
  std::printf("count=%u text=\"%s\"\n", count, ToUtf8(text).c_str());
  Finish(session);
  return kExitOk;
}

int Kind(const Args& args, const Context& context) {
  uint32_t id = 0;
  if (args.size() != 2 || !ParseNumber(args[1], &id)) return Usage("kind takes a message id");
  HostSession session;
  if (!OpenAttached(context, &session)) return kExitFailed;
  uint32_t kind = session.component->Entries().commandeComposante(hostabi::kCommandMessageKind, id);
  // Shown signed, so an answer of 0xFFFFFFFF reads as -1.
  std::printf("kind=%d\n", static_cast<int32_t>(kind));
  Finish(session);
  return kExitOk;
}

// ---- proxy -------------------------------------------------------------------

using hoststub::CallSlot;

// How the host lets go of an object of each kind: the slot, and whether
// the object is passed to it as its argument too.
struct Disposal {
  // Index of the method in the object's table, as CallSlot takes it.
  int slot;
  bool passSelf;
  const char* what;
};
// A kind without a row, such as 0, has no disposal: Proxy prints its object as kept and calls
// nothing on it.
const std::map<uint32_t, Disposal> kDisposals = {
    {1, {0, false, "release"}},   // conversion service: Release first
    {2, {2, false, "release"}},   // layout factory: version, AddRef, Release
    {42, {6, false, "release"}},  // library object
    {60, {6, true, "destroy"}},   // component object: Destroy(object)
};

int Proxy(const Args& args, const Context& context) {
  std::vector<uint32_t> kinds;
  for (size_t i = 1; i < args.size(); ++i) {
    uint32_t kind = 0;
    if (!ParseNumber(args[i], &kind)) return Usage("bad kind " + args[i]);
    kinds.push_back(kind);
  }
  if (kinds.empty()) return Usage("proxy takes one or more kinds");
  HostSession session;
  if (!OpenAttached(context, &session)) return kExitFailed;
  const auto& e = session.component->Entries();
  struct Held {
    uint32_t kind;
    void* object;
    size_t number;
  };
  // Objects are all requested before any is let go. Releasing in between could let a new object
  // take a freed address and pass for the old one in the comparison below.
  std::vector<Held> held;
  std::vector<void*> distinct;
  for (uint32_t kind : kinds) {
    void* object = e.queryProxy(kind);
    if (!object) {
      std::printf("kind %u: null\n", kind);
      continue;
    }
    // Numbers objects by address in order of first appearance. Two requests answered with the same
    // pointer both print #1; with different pointers they print #1 and #2.
    size_t number = 0;
    while (number < distinct.size() && distinct[number] != object) ++number;
    if (number == distinct.size()) distinct.push_back(object);
    std::printf("kind %u: object #%zu", kind, number + 1);
    if (kind == 60)
      std::printf(" version=%u kind=%u", CallSlot<uint32_t>(object, 0), CallSlot<uint32_t>(object, 10));
    std::printf("\n");
    held.push_back({kind, object, number + 1});
  }
  // One disposal for each successful request, even when several share an object, because each
  // answer is treated as a reference of its own.
  for (const Held& h : held) {
    auto it = kDisposals.find(h.kind);
    if (it == kDisposals.end()) {
      std::printf("kept #%zu\n", h.number);
      continue;
    }
    const Disposal& d = it->second;
    uint32_t answer = d.passSelf ? CallSlot<uint32_t>(h.object, d.slot, h.object)
                                 : CallSlot<uint32_t>(h.object, d.slot);
    // Only the release slots have their answer printed; for the destroy slot it is dropped.
    if (d.passSelf) {
      std::printf("%s #%zu\n", d.what, h.number);
    } else {
      std::printf("%s #%zu -> %u\n", d.what, h.number, answer);
    }
  }
  Finish(session);
  return kExitOk;
}

}  // namespace

// The subcommand name stays in args[0], which is why the handlers read their own arguments from
// args[1] on.
int RunHostCommand(const Args& args, const Context& context) {
  if (args.empty()) return Usage("");
  const std::string& sub = args[0];
  if (sub == "attach-trace") return AttachTrace(args, context);
  if (sub == "unload-trace") return UnloadTrace(args, context);
  if (sub == "info") return Info(args, context);
  if (sub == "msg") return Message(args, context);
  if (sub == "kind") return Kind(args, context);
  if (sub == "proxy") return Proxy(args, context);
  return Usage("unknown host command " + sub);
}

}  // namespace vl::vlrtf
