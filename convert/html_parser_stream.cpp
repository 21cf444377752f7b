// The cuts of a streaming parse: the finished children of the body are
// handed to the writer and destroyed, and the arena generations no child
// left holds are given back (see html_parser.h).
#include "convert/html_parser.h"

namespace vl {

void CHTMLParser::NoteBody(CHTMLContainer* body) {
  // The container was just entered: it is the last of m_open.
  if (!body->IsNamed(u"BODY")) return;
  const size_t depth = m_open.size() - 1;
  if (depth == 2 && !m_open[1].container->IsNamed(u"HTML")) return;
  m_body = body;
  m_bodyParent = m_open[depth - 1].container;
  m_bodyDepth = depth;
  // The first cut comes soon, so that little of the tree is read before it
  // (the part before the first cut stays to the end).
  if (m_untilCut > 16) m_untilCut = 16;
}

void CHTMLParser::NoteLateMeta(const CHTMLNode* node) {
  if (!ReadsDeclaredCharset() || !node->IsNamed(u"META")) return;
  const CHTMLContainer* parent = node->Parent();
  if (parent != m_root.get() && parent != m_bodyParent) return;
  if (node->AsElement()->Attributes() != nullptr) m_streamFellBack = true;
}

void CHTMLParser::CutStream() {
  m_untilCut = m_cutInterval;
  if (m_body == nullptr || m_streamStopped || m_streamFellBack) return;
  if (m_open.size() <= m_bodyDepth || m_open[m_bodyDepth].container != m_body) {
    // The body was closed: what comes next is not in it.
    m_streamStopped = true;
    return;
  }
  // The last two children may still change; the one in front of them is
  // where the writer stops.
  CHTMLNode* last = m_body->LastChild();
  CHTMLNode* stop = last != nullptr ? last->Previous() : nullptr;
  // Nothing to write: the writer stands at stop already, or stop is first.
  if (stop == nullptr || stop == m_streamAt || stop->Previous() == nullptr) return;
  if (!m_stream->WriteUpTo(*this, stop)) {
    m_streamFellBack = true;
    return;
  }
  m_streamAt = stop;
  m_streamed = true;
  m_stream->ForgetWritten(m_body);
  // The child written last stays, without its children, as the previous
  // sibling of the next one.
  CHTMLNode* keep = stop->Previous();
  CHTMLNode* const left[3] = {keep, stop, last};
  const size_t oldest = NoteLeftChildren(left);
  while (m_body->FirstChild() != keep) delete m_body->FirstChild();
  if (CHTMLContainer* kept = keep->AsContainer()) kept->DestroyChildren();
  m_arena.StartGeneration();
  // The first generation holds the body itself and what is in front of it.
  for (; m_generationsReleased < oldest; ++m_generationsReleased) {
    m_arena.ReleaseGeneration(m_generationsReleased);
  }
}

CHTMLNode* CHTMLParser::BodyChildOf(CHTMLNode* node) const {
  while (node != nullptr && node->Parent() != m_body) node = node->Parent();
  return node;
}

size_t CHTMLParser::NoteLeftChildren(CHTMLNode* const (&left)[3]) {
  // A child linked since the last cut holds nodes of the generation that
  // ends now; the children left last time hold what they held, wherever
  // they are now (a table that was wrapped is in its wrapper). Every one of
  // them is still linked: nothing was destroyed yet.
  const size_t ending = m_arena.Generation();
  ChildGeneration noted[3];
  for (size_t i = 0; i < 3; ++i) noted[i] = {left[i], ending};
  for (const ChildGeneration& before : m_leftChildren) {
    if (before.child == nullptr) continue;
    CHTMLNode* holder = BodyChildOf(before.child);
    for (ChildGeneration& now : noted) {
      if (now.child == holder && before.generation < now.generation) now.generation = before.generation;
    }
  }
  size_t oldest = ending;
  for (size_t i = 0; i < 3; ++i) {
    m_leftChildren[i] = noted[i];
    if (noted[i].generation < oldest) oldest = noted[i].generation;
  }
  return oldest;
}

}  // namespace vl
