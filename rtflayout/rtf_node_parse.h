// Turning an RTF text into layout nodes: the tokenizer with the table sink
// first and the layout sink second, over a node list.
#pragma once
#include <cstddef>

namespace vl {

class CLayoutNodeList;

// Parses `length` bytes of RTF, which a zero byte must follow (it is read
// as the delimiter of a last control word; bytes may be null for none), and appends the nodes
// to the list. False when the tokenizer failed: what was appended is the
// caller's to release (nodes are never taken back).
bool ParseRtfIntoNodes(const char* bytes, size_t length, CLayoutNodeList* list);

}  // namespace vl
